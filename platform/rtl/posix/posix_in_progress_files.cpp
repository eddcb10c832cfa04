// New files under a name of their own, where a file system has no unnamed
// files (O_TMPFILE): "PROTOKOL.TXT.~TProtokoll-1a2b3c4d" until published.
//
// The name carries a marker that no log, backup or other file of the user's
// has, and its writer holds the file's lock (posix_file_locks.cpp) from the
// moment it made it until it ends. A file of such a name whose lock can be
// taken is one that its writer left when it was killed: that one, and nothing
// else, is removed, whatever process numbers or namespaces the writers have.
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>

#include "posix_backend.h"

namespace rtl::posix {
namespace {

constexpr std::string_view kMarker = ".~TProtokoll-";
constexpr std::size_t kTokenDigits = 8;
// Tries for a name that no other file has, and one that no remover took.
constexpr int kMostTries = 8;

std::string Hex(std::uint32_t token) {
  char digits[kTokenDigits];
  for (std::size_t i = 0; i < kTokenDigits; ++i) {
    digits[kTokenDigits - 1 - i] = "0123456789abcdef"[(token >> (4 * i)) & 0xF];
  }
  return std::string(digits, kTokenDigits);
}

std::uint32_t NewToken() {
  std::uint32_t token = 0;
  if (::getrandom(&token, sizeof token, GRND_NONBLOCK) != sizeof token) {
    // Without the system's randomness, the time and the process tell files apart.
    token = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                       (static_cast<std::uint32_t>(::getpid()) << 16));
  }
  return token;
}

// Whether `name` is an in-progress name of the log `leaf`.
bool IsInProgressName(std::string_view name, std::string_view leaf) {
  if (name.size() != leaf.size() + kMarker.size() + kTokenDigits) return false;
  if (!name.starts_with(leaf) || name.substr(leaf.size(), kMarker.size()) != kMarker) return false;
  // Exactly as InProgressNameOf writes them: the lower-case digits of a token.
  const std::string_view digits = name.substr(leaf.size() + kMarker.size());
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool StillNamed(int folder, const char* name, int fd) {
  struct stat named, held;
  return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

}  // namespace

std::string InProgressNameOf(const std::string& path, std::uint32_t token) {
  return path + std::string(kMarker) + Hex(token);
}

int CreateInProgressFile(const SafeFolder& folder, const std::string& leaf, int* fd,
                         std::uint32_t* token) {
  for (int attempt = 0; attempt < kMostTries; ++attempt) {
    *token = NewToken();
    const std::string name = InProgressNameOf(leaf, *token);
    // Not O_APPEND: no other writer writes to it, and a failed line can go.
    *fd = ::openat(folder.Fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0666);
    if (*fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    // Locked before anything is written; a remover that came first took a
    // file that was not locked yet, and this one starts again.
    if (TryFileLock(*fd) == 0 && StillNamed(folder.Fd(), name.c_str(), *fd)) return 0;
    ::close(*fd);
  }
  *fd = -1;
  return EEXIST;
}

void RemoveAbandonedInProgressFiles(const SafeFolder& folder, const std::string& leaf) {
  const int listing = ::openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;  // a folder the caller may write but not read
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (!IsInProgressName(entry->d_name, leaf)) continue;
    const int fd = ::openat(folder.Fd(), entry->d_name,
                            O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    // Its lock free: no writer holds it any more. Removed only while the name
    // is still that file's.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && folder.MayUse(info) &&
        TryFileLock(fd) == 0 && StillNamed(folder.Fd(), entry->d_name, fd)) {
      ::unlinkat(folder.Fd(), entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(entries);
}

}  // namespace rtl::posix
