#include "log_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace protokoll_bench {
namespace {

[[noreturn]] void Fail(const char* call, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), std::string(call) + " " + path.string());
}

}  // namespace

LogFiles::LogFiles(const std::filesystem::path& dir, std::string_view filename)
    : log(dir / filename),
      backup(dir / (std::string(filename.substr(0, filename.size() - 3)) + "BAK")) {}

void RemoveLogFiles(const LogFiles& files) {
  for (const std::filesystem::path* path : {&files.log, &files.backup}) {
    if (::unlink(path->c_str()) != 0 && errno != ENOENT) Fail("unlink", *path);
  }
}

void StartLogFile(const std::filesystem::path& path, std::int64_t size) {
  // A new file, not an emptied one: the system then has no old blocks to flush.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("unlink", path);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Fail("open", path);
  std::string header;
  for (const std::string_view line : kHeader) header.append(line).append("\r\n");
  const bool written =
      ::write(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size());
  const bool grown = size <= static_cast<std::int64_t>(header.size()) || ::ftruncate(fd, size) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  if (!written || !grown) Fail("write", path);
}

void TruncateFile(const std::filesystem::path& path, std::int64_t size) {
  if (::truncate(path.c_str(), size) != 0) Fail("truncate", path);
}

std::int64_t FileSize(const std::filesystem::path& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) Fail("stat", path);
  return info.st_size;
}

}  // namespace protokoll_bench
