// Names as the system resolves them, and moves to another file system.
#include "posix_backend.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace rtl::posix {
namespace {

// "a//b/./c/" => "a/b/c"; "/./x" => "/x"; ".." parts stay, as only the
// system knows where they lead.
std::string WithoutDotsAndRepeatedSlashes(const std::string& path) {
  std::string result = path.starts_with('/') ? "/" : "";
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    const std::string_view part(path.data() + begin, end - begin);
    if (!part.empty() && part != ".") {
      if (!result.empty() && result.back() != '/') result += '/';
      result += part;
    }
    begin = end + 1;
  }
  return result.empty() ? "." : result;
}

std::string RealDirectory(const std::string& directory) {
  const std::unique_ptr<char, decltype(&::free)> real(::realpath(directory.c_str(), nullptr),
                                                      &::free);
  return real ? std::string(real.get()) : std::string();
}

int CopyBytes(int from, int to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return errno;
      done += put;
    }
  }
}

}  // namespace

std::string ResolvedName(const std::string& path) {
  const std::string lexical = WithoutDotsAndRepeatedSlashes(path);
  const std::size_t slash = lexical.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : lexical.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? lexical : lexical.substr(slash + 1);
  if (leaf == "..") return lexical;
  const std::string real = RealDirectory(directory);
  if (real.empty()) return lexical;
  return real == "/" ? "/" + leaf : real + "/" + leaf;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Two names of one existing file lead to one inode, whatever their spelling;
  // only names of no file need their spelling resolved.
  struct stat first, second;
  const bool a_exists = ::stat(a.c_str(), &first) == 0;
  const bool b_exists = ::stat(b.c_str(), &second) == 0;
  if (a_exists && b_exists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  return a_exists == b_exists && ResolvedName(a) == ResolvedName(b);
}

int MoveAcrossFileSystems(const std::string& from, const std::string& to) {
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return errno;
  struct stat info;
  if (::fstat(source, &info) != 0) {
    const int error = errno;
    ::close(source);
    return error;
  }
  const int target =
      ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
  if (target < 0) {
    const int error = errno;
    ::close(source);
    return error;
  }
  // The copy must be on its disk before the original goes.
  int error = CopyBytes(source, target);
  if (error == 0 && ::fsync(target) != 0) error = errno;
  if (error == 0 && ::unlink(from.c_str()) != 0) error = errno;
  if (error != 0) {
    ::close(target);
    ::close(source);
    ::unlink(to.c_str());
    return error;
  }
  // Lines that other writers appended after the copy had read that far come
  // along; a writer that finds the original deleted writes its line anew.
  if (CopyBytes(source, target) == 0) ::fsync(target);
  ::close(target);
  ::close(source);
  return 0;
}

}  // namespace rtl::posix
