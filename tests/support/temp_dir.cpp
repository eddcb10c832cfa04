#include "temp_dir.h"

#include <fcntl.h>
#include <stdlib.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace protokoll_test {

namespace fs = std::filesystem;

namespace {

fs::path ScratchRoot() {
#ifdef _WIN32
  // The system's temporary folder: under Wine a test may run as a user of its
  // own, who can write there but not into the build tree.
  return fs::temp_directory_path();
#else
  return PROTOKOLL_TEST_SCRATCH_DIR;
#endif
}

}  // namespace

TempDir::TempDir() : TempDir(ScratchRoot()) {}

TempDir::TempDir(const fs::path& root) {
  fs::create_directories(root);
  std::string pattern = (root / "t-XXXXXX").string();
#ifdef _WIN32
  // Windows has no mkdtemp: _mktemp picks an unused name, create_directory makes it.
  if (::_mktemp(pattern.data()) == nullptr || !fs::create_directory(pattern)) {
    throw std::runtime_error("no fresh directory for " + pattern);
  }
#else
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
#endif
  path_ = pattern;
  // Open to everyone, so that a child process without privileges can work in it.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

TempDir::~TempDir() {
  std::error_code ignored;
#ifdef _WIN32
  // Windows deletes no read-only file or directory: clear the attribute first.
  std::error_code walking;
  for (fs::recursive_directory_iterator it(path_, walking), end; !walking && it != end;
       it.increment(walking)) {
    fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
#endif
  fs::remove_all(path_, ignored);
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadTail(const fs::path& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const auto size = static_cast<std::size_t>(in.tellg());
  const std::size_t start = size > count ? size - count : 0;
  in.seekg(static_cast<std::streamoff>(start));
  std::string tail(size - start, '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  return tail;
}

void MakeSparseFile(const fs::path& path, std::int64_t size) {
#ifdef _WIN32
  // Extending a file leaves its new end unwritten.
  WriteBytes(path, "");
  fs::resize_file(path, static_cast<std::uintmax_t>(size));
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path.string());
  const int result = ::ftruncate(fd, static_cast<off_t>(size));
  const int error = errno;
  ::close(fd);
  if (result != 0) throw std::system_error(error, std::generic_category(), "ftruncate");
#endif
}

std::string ListDirectory(const fs::path& path) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

ScopedCurrentDir::ScopedCurrentDir(const fs::path& path) : before_(fs::current_path()) {
  fs::current_path(path);
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code ignored;
  fs::current_path(before_, ignored);
}

}  // namespace protokoll_test
