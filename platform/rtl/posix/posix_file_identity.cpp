// Names as the system resolves them, and renames that never replace.
#include "posix_backend.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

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

int RenameNoReplace(int from_folder, const char* from, int to_folder, const char* to) {
  if (::renameat2(from_folder, from, to_folder, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::linkat(from_folder, from, to_folder, to, 0) != 0) return errno;
  if (::unlinkat(from_folder, from, 0) != 0) {
    const int error = errno;
    ::unlinkat(to_folder, to, 0);
    return error;
  }
  return 0;
}

}  // namespace rtl::posix
