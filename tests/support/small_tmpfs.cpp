#include "small_tmpfs.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace protokoll_test {

SmallTmpfs::SmallTmpfs(std::filesystem::path where, std::size_t bytes) : where_(std::move(where)) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  error_ = ::mount("tmpfs", where_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0
               ? 0
               : errno;
}

SmallTmpfs::~SmallTmpfs() {
  if (error_ != 0) return;
  // A lazy unmount as a last resort, so that the directory can go in any case.
  if (::umount2(where_.c_str(), 0) != 0) ::umount2(where_.c_str(), MNT_DETACH);
}

std::size_t SmallTmpfs::BlockSize() const {
  struct statvfs info;
  return ::statvfs(where_.c_str(), &info) == 0 ? info.f_bsize : 0;
}

std::string SmallTmpfs::Reason() const {
  return "mounting a tmpfs is not permitted here: " + std::string(std::strerror(error_));
}

std::size_t FillUp(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  const std::vector<char> block(4096, 'x');
  std::size_t total = 0;
  for (;;) {
    const ssize_t n = ::write(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
  }
  const int error = errno;
  ::close(fd);
  if (error != ENOSPC)
    throw std::runtime_error("filling stopped short: " + std::string(std::strerror(error)));
  return total;
}

}  // namespace protokoll_test
