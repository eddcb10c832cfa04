#include "write_protection.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace protokoll_test {

int SetImmutable(const std::filesystem::path& path, bool immutable) {
  // Opened read-only without following a write: the attribute's ioctl needs
  // no write access, and an immutable file grants none.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  int flags = 0;
  int error = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    error = errno;
  } else {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = errno;
  }
  ::close(fd);
  return error;
}

ScopedImmutable::ScopedImmutable(std::filesystem::path path)
    : path_(std::move(path)), error_(SetImmutable(path_, true)) {}

ScopedImmutable::~ScopedImmutable() {
  if (error_ == 0) SetImmutable(path_, false);
}

std::string ScopedImmutable::Reason() const {
  // Setting the attribute takes a privilege (CAP_LINUX_IMMUTABLE) that only
  // root has as a rule; a file system without the attribute says so otherwise.
  const std::string cause = error_ == EPERM || error_ == EACCES
                                ? "setting the immutable attribute takes root's privilege"
                                : "the file system refuses the immutable attribute";
  return cause + " (" + path_.string() + ": " + std::strerror(error_) + ")";
}

}  // namespace protokoll_test
