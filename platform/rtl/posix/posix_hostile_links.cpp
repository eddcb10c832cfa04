// Symbolic links as a log's name, followed only where no other user can have
// planted them: the rule the system applies to sticky folders (when its own
// protection is on), applied here to every folder that others may write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "posix_backend.h"

namespace rtl::posix {
namespace {

// More links in a row than this are taken for a loop, as the system does.
constexpr int kMostLinks = 40;

// Whether a link in `folder` that `link_owner` made may be followed.
bool MayFollow(const std::string& folder, uid_t link_owner) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return false;
  const bool others_may_write = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return !others_may_write || link_owner == ::geteuid() || link_owner == info.st_uid;
}

int OpenOnce(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The target of the link `link_fd` (opened with O_PATH), as a path from where
// the link lies; "" when it cannot be read.
std::string TargetOf(int link_fd, const std::string& folder) {
  char target[4096];
  const ssize_t length = ::readlinkat(link_fd, "", target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return {};
  std::string result(target, static_cast<std::size_t>(length));
  return result.front() == '/' ? result : folder + "/" + result;
}

}  // namespace

int OpenWithoutHostileLinks(const std::string& path, int flags, int* fd) {
  std::string current = path;
  for (int links = 0; links < kMostLinks; ++links) {
    *fd = OpenOnce(current, flags | O_NOFOLLOW | O_CLOEXEC);
    if (*fd >= 0) return 0;
    if (errno != ELOOP) return errno;
    // `current` is a link (or a loop on the way to it). The link itself is
    // opened, so that its owner and its target are read from one link, even
    // when another one takes its name meanwhile.
    const int link_fd = OpenOnce(current, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (link_fd < 0) return errno;
    struct stat link;
    const std::string folder = ParentOf(current);
    const bool follow =
        ::fstat(link_fd, &link) == 0 && S_ISLNK(link.st_mode) && MayFollow(folder, link.st_uid);
    current = follow ? TargetOf(link_fd, folder) : std::string();
    ::close(link_fd);
    if (current.empty()) return ELOOP;
  }
  *fd = -1;
  return ELOOP;
}

}  // namespace rtl::posix
