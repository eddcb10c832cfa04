// The lock of a log, and the clean-up that only its holder may do.
//
// The lock is an abstract socket address (no file, no folder entry) named
// after the log's folder, by device and inode, and the log's name in it: so it
// is one lock for every spelling of the folder, whatever a writer may read or
// write there, and the system releases it when its holder ends. Its holder
// listens on it, so that a waiter can connect and sleep until the holder's
// socket closes, rather than poll; one that finds nobody listening (another
// program holding the address) polls.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "posix_backend.h"

namespace rtl::posix {
namespace {

using Clock = std::chrono::steady_clock;

// Between two tries a waiter sleeps this long at first, then twice as long
// each time up to the longest pause.
constexpr std::chrono::microseconds kFirstPause{50};
constexpr std::chrono::microseconds kLongestPause{4000};

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// "\0TProtokoll-<device>-<inode>-<hash of the log's name>"; its length.
socklen_t LockAddress(const struct stat& folder, const std::string& leaf, sockaddr_un* address) {
  *address = {};
  address->sun_family = AF_UNIX;
  const int length = std::snprintf(
      address->sun_path + 1, sizeof address->sun_path - 1, "TProtokoll-%llx-%llx-%016llx",
      static_cast<unsigned long long>(folder.st_dev),
      static_cast<unsigned long long>(folder.st_ino), static_cast<unsigned long long>(Fnv1a(leaf)));
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// Sleeps until the holder of the lock at `address` releases it, or until
// `longest` has passed; false at once when nobody listens there.
bool SleepUntilReleased(const sockaddr_un& address, socklen_t length,
                        std::chrono::milliseconds longest) {
  const int waiter = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (waiter < 0) return false;
  bool waited = false;
  if (::connect(waiter, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    // The holder never accepts: its socket closing ends the connection.
    pollfd released{waiter, POLLIN, 0};
    while (::poll(&released, 1, static_cast<int>(longest.count()) + 1) < 0 && errno == EINTR) {
    }
    waited = true;
  }
  ::close(waiter);
  return waited;
}

bool HasEnded(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

int TakeLogLock(const std::string& path, std::chrono::milliseconds wait, int* fd) {
  *fd = -1;
  struct stat folder;
  if (::stat(ParentOf(path).c_str(), &folder) != 0) return errno;
  sockaddr_un address;
  const socklen_t length = LockAddress(folder, LeafOf(path), &address);
  const int lock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (lock < 0) return errno;

  const Clock::time_point deadline = Clock::now() + wait;
  std::chrono::microseconds pause = kFirstPause;
  while (::bind(lock, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const int error = errno;
    const Clock::time_point now = Clock::now();
    if (error != EADDRINUSE || now >= deadline) {
      ::close(lock);
      return error;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (!SleepUntilReleased(address, length, left)) {
      std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
      pause = std::min(pause * 2, kLongestPause);
    }
  }
  // Waiters connect to sleep until the lock goes; none is ever accepted.
  ::listen(lock, SOMAXCONN);
  *fd = lock;
  return 0;
}

void RemoveOwnNamedFilesOfEndedWriters(const std::string& path) {
  DIR* folder = ::opendir(ParentOf(path).c_str());
  if (folder == nullptr) return;
  const std::string leaf = LeafOf(path);
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t writer = WriterOfOwnName(entry->d_name, leaf);
    if (writer > 0 && writer != ::getpid() && HasEnded(writer)) {
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
  }
  ::closedir(folder);
}

}  // namespace rtl::posix
