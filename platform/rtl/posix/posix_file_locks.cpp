// The lock of a log on Linux; docs/writers.md tells when a writer takes it
// and what it guards.
//
// What is locked: the whole full log itself, with an open-file-description
// lock (F_OFD_SETLK, a write lock) on the log's own descriptor, which the lock
// keeps open until it is released. The lock lives in the
// file, not in a name of any namespace: writers in other network or PID
// namespaces (containers sharing a volume, services with a namespace of their
// own) and, where the file system forwards locks (NFS), on other machines take
// the same one. It belongs to the open file description, so two threads of one
// process, each with a descriptor of its own, exclude each other too; the
// system releases it when its holder ends. Only a user who may open the log
// can take it, so only such a user can delay a writer: a lock on a file that
// one cannot open, and an address or file of a name, stop nobody.
//
// Once the lock is taken, the log's name must still lead to the locked file
// (device and inode), else another writer rotated the log meanwhile and the
// lock goes again: the look at the name is the first of the rotation's looks
// (posix_locked_names.cpp).
//
// How a wait is bounded: the lock is tried again while another holds it, 50 us
// after the first try, then twice as long each time up to 2 ms, until the
// entry's deadline; the sleeps run to absolute times of the monotonic clock, so
// a signal neither shortens nor lengthens the wait. Past the deadline the
// result is EWOULDBLOCK.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "posix_backend.h"

namespace rtl::posix {
namespace {

using Clock = std::chrono::steady_clock;

// Between two tries a waiter sleeps this long at first, then twice as long
// each time up to the longest pause.
constexpr std::chrono::microseconds kFirstPause{50};
constexpr std::chrono::microseconds kLongestPause{2000};

struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far the file grows
  return lock;
}

// Sleeps until `until` on the clock of Clock (CLOCK_MONOTONIC), absolute: a
// signal that interrupts the sleep shortens nothing and lengthens nothing.
void SleepUntil(Clock::time_point until) {
  const auto since_epoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch());
  timespec when{};
  when.tv_sec = static_cast<time_t>(since_epoch.count() / 1000000000);
  when.tv_nsec = static_cast<long>(since_epoch.count() % 1000000000);
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
  }
}

}  // namespace

int TryFileLock(int fd) {
  struct flock lock = WholeFile(F_WRLCK);
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EACCES ? EWOULDBLOCK : errno;
  }
  return 0;
}

int TakeFileLock(int fd, Clock::time_point deadline) {
  std::chrono::microseconds pause = kFirstPause;
  for (;;) {
    const int error = TryFileLock(fd);
    if (error == 0) return 0;
    const Clock::time_point now = Clock::now();
    if (error != EWOULDBLOCK || now >= deadline) return error;
    SleepUntil(std::min(now + pause, deadline));
    pause = std::min(pause * 2, kLongestPause);
  }
}

void DropFileLock(int fd) {
  // Released now, whoever else still holds a descriptor of the file.
  struct flock release = WholeFile(F_UNLCK);
  ::fcntl(fd, F_OFD_SETLK, &release);
}

void ReleaseFileLock(int fd, int folder) {
  DropFileLock(fd);
  // The log's and its folder's descriptors are mostly neighbours, opened one
  // after the other: then one call closes the two and nothing else.
  if (folder >= 0 && (folder == fd + 1 || fd == folder + 1) &&
      ::close_range(static_cast<unsigned>(std::min(fd, folder)),
                    static_cast<unsigned>(std::max(fd, folder)), 0) == 0) {
    return;
  }
  ::close(fd);
  if (folder >= 0) ::close(folder);
}

}  // namespace rtl::posix
