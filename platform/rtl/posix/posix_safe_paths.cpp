// Names followed only where no other user can have planted them, and files
// used only where no other user can have put them in our way.
//
// From the first folder of a path that others than its owner may write (a
// group or other write bit, as /tmp), a symbolic link is followed only when it
// belongs to the caller or to that folder's owner: the rule the system applies
// to sticky folders (when its own protection is on), applied to every such
// folder and to every folder after it, where whoever may write the first one
// may have made the rest. In a folder that every user may write, a file is
// used only when it belongs to the caller or to the folder's owner and has one
// link: the system's protected_regular and protected_hardlinks rules, applied
// always. A group folder (group-writable, not writable by others) is where
// several users share a log, so there every member's files are used.
//
// Most paths have no symbolic link at all: they are opened in one call that
// refuses every link (openat2 with RESOLVE_NO_SYMLINKS), and only a path with
// a link, or a file that is not the caller's own, is walked part by part.
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "posix_backend.h"

namespace rtl::posix {
namespace {

int OpenAt2(int dirfd, const char* path, int flags, std::uint64_t resolve) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? 0666 : 0;
  how.resolve = resolve;
  int fd;
  do {
    fd = static_cast<int>(::syscall(SYS_openat2, dirfd, path, &how, sizeof how));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int OpenAt(int dirfd, const char* path, int flags) {
  int fd;
  do {
    fd = ::openat(dirfd, path, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool OthersMayWrite(const struct stat& folder) {
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The parts of a path, in order, without empty and "." parts.
std::vector<std::string> PartsOf(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// A walk through the folders of a path, one part at a time, that follows a
// link only by the rule above.
class Walk {
 public:
  ~Walk() { Reset(-1); }

  // Opens the folder `path` (O_PATH): 0 or the errno.
  int OpenFolder(const std::string& path) {
    if (const int error = Start(path)) return error;
    std::vector<std::string> rest = PartsOf(path);
    std::reverse(rest.begin(), rest.end());  // the next part last
    int links = 0;
    while (!rest.empty()) {
      std::string part = std::move(rest.back());
      rest.pop_back();
      struct stat here;
      if (::fstat(fd_, &here) != 0) return errno;
      if (OthersMayWrite(here) && !guarded_) Guard(here.st_uid);
      const int next = OpenAt(fd_, part.c_str(), O_PATH | O_NOFOLLOW);
      if (next < 0) return errno;
      struct stat found;
      if (::fstat(next, &found) != 0) {
        const int error = errno;
        ::close(next);
        return error;
      }
      if (S_ISDIR(found.st_mode)) {
        Reset(next);
        continue;
      }
      if (!S_ISLNK(found.st_mode) || ++links > kMostLinks || !MayFollow(found.st_uid)) {
        ::close(next);
        return S_ISLNK(found.st_mode) ? ELOOP : ENOTDIR;
      }
      const std::string target = TargetOfLink(next, "");
      ::close(next);
      if (target.empty()) return ELOOP;
      if (target.front() == '/') {
        if (const int error = Start(target)) return error;
      }
      std::vector<std::string> more = PartsOf(target);
      rest.insert(rest.end(), more.rbegin(), more.rend());
    }
    // The folder reached is where the leaf's link, if any, lies.
    struct stat last;
    if (::fstat(fd_, &last) != 0) return errno;
    if (OthersMayWrite(last) && !guarded_) Guard(last.st_uid);
    return 0;
  }

  int Folder() const { return fd_; }
  bool Guarded() const { return guarded_; }
  uid_t GuardOwner() const { return guard_owner_; }
  // Whether a link that `owner` made may be followed from the current folder.
  bool MayFollow(uid_t owner) const {
    return !guarded_ || owner == ::geteuid() || owner == guard_owner_;
  }
  void Guard(uid_t owner) {
    guarded_ = true;
    guard_owner_ = owner;
  }

 private:
  int Start(const std::string& path) {
    const int start = OpenAt(AT_FDCWD, path.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY);
    if (start < 0) return errno;
    Reset(start);
    return 0;
  }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int fd_ = -1;
  bool guarded_ = false;
  uid_t guard_owner_ = 0;
};

}  // namespace

std::string LinkedPath(const std::string& path, const std::string& target) {
  return target.front() == '/' ? target : ParentOf(path) + "/" + target;
}

std::string TargetOfLink(int folder, const char* name) {
  char target[4096];
  const ssize_t length = ::readlinkat(folder, name, target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return {};
  return std::string(target, static_cast<std::size_t>(length));
}

uid_t FirstWriter() {
  static const uid_t writer = ::geteuid();
  return writer;
}

bool MayUseFile(const struct stat& folder, uid_t owner, nlink_t links) {
  if ((folder.st_mode & S_IWOTH) == 0) return true;
  return (owner == ::geteuid() || owner == folder.st_uid) && links <= 1;
}

SafeFolder::SafeFolder(const std::string& path, bool walk_always) : leaf_(LeafOf(path)) {
  const std::string folder = ParentOf(path);
  // The current folder is the process's own, whatever its name leads to now.
  if (folder == "." && !walk_always) {
    fd_ = AT_FDCWD;
    return;
  }
  fd_ = walk_always ? -1
                    : OpenAt2(AT_FDCWD, folder.c_str(), O_PATH | O_DIRECTORY, RESOLVE_NO_SYMLINKS);
  if (fd_ < 0 && (walk_always || errno == ELOOP || errno == ENOSYS)) {
    Walk walk;
    error_ = walk.OpenFolder(folder);
    if (error_ == 0) {
      fd_ = ::fcntl(walk.Folder(), F_DUPFD_CLOEXEC, 0);
      if (fd_ < 0) error_ = errno;
      walked_ = true;
      guarded_ = walk.Guarded();
      guard_owner_ = walk.GuardOwner();
    }
  } else if (fd_ < 0) {
    error_ = errno;
  }
}

const struct stat& SafeFolder::Info() const {
  // Looked at only when a rule asks: most operations need no more than the
  // folder itself. A folder that cannot be looked at counts as one that every
  // user may write.
  if (!info_known_) {
    if (::fstatat(fd_, fd_ == AT_FDCWD ? "." : "", &info_, fd_ == AT_FDCWD ? 0 : AT_EMPTY_PATH) !=
        0) {
      info_ = {};
      info_.st_mode = S_IFDIR | 0777;
    }
    info_known_ = true;
  }
  return info_;
}

bool SafeFolder::MayFollow(uid_t link_owner) const {
  // Without a walk, no folder on the way had a link; the leaf's own folder
  // decides.
  const bool guarded = walked_ ? guarded_ : OthersMayWrite(Info());
  const uid_t guard_owner = walked_ ? guard_owner_ : Info().st_uid;
  return !guarded || link_owner == ::geteuid() || link_owner == guard_owner;
}

SafeFolder::~SafeFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool SafeFolder::MayUse(const struct stat& file) const {
  // The writer's own file of one name needs no look at the folder. A link
  // counts as a file of the folder: another user's is not taken away.
  if (file.st_uid == FirstWriter() && file.st_nlink <= 1) return true;
  return MayUseFile(Info(), file.st_uid, file.st_nlink);
}

int OpenSafely(const std::string& path, int flags, int* fd) {
  *fd = OpenAt2(AT_FDCWD, path.c_str(), flags, RESOLVE_NO_SYMLINKS);
  if (*fd >= 0) return 0;
  if (errno != ELOOP && errno != ENOSYS) return errno;
  // A link on the way: the folder by the rule, then the leaf by the rule,
  // each folder of the path looked at.
  std::string current = path;
  for (int links = 0; links < kMostLinks; ++links) {
    const SafeFolder folder(current, /*walk_always=*/true);
    if (folder.Error() != 0) return folder.Error();
    *fd = OpenAt(folder.Fd(), folder.Leaf().c_str(), flags | O_NOFOLLOW);
    if (*fd >= 0) return 0;
    if (errno != ELOOP) return errno;
    // The link itself is opened, so that its owner and its target are read
    // from one link, even when another one takes its name meanwhile.
    const int link_fd = OpenAt(folder.Fd(), folder.Leaf().c_str(), O_PATH | O_NOFOLLOW);
    if (link_fd < 0) return errno;
    struct stat link;
    const bool follow =
        ::fstat(link_fd, &link) == 0 && S_ISLNK(link.st_mode) && folder.MayFollow(link.st_uid);
    const std::string to = follow ? TargetOfLink(link_fd, "") : std::string();
    ::close(link_fd);
    if (to.empty()) return ELOOP;
    current = LinkedPath(current, to);
  }
  *fd = -1;
  return ELOOP;
}

}  // namespace rtl::posix
