#include "direct_log.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace protokoll_bench {
namespace {

constexpr std::size_t kLineRoom = 300;
// How long a rotation waits for another writer's lock, and its pauses between
// two tries: as the component waits, 50 us at first, then twice as long each
// time up to 2 ms.
constexpr time_t kLockWaitSeconds = 2;
constexpr long kFirstPauseNanoseconds = 50000;
constexpr long kLongestPauseNanoseconds = 2000000;

// The local time now, formatted by `format`; returns the length.
std::size_t FormatNow(char* out, const char* format) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return std::strftime(out, 16, format, &local);
}

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  return ::write(fd, bytes, size) == static_cast<ssize_t>(size);
}

bool WriteEntry(int fd, std::string_view text) {
  char line[kLineRoom];
  return WriteAll(fd, line, FormatEntryLine(line, text));
}

// One query that asks for `mask` only; false when it fails.
bool Query(int fd, unsigned mask, struct statx* info) {
  return ::statx(fd, "", AT_EMPTY_PATH, mask, info) == 0;
}

// Closes `fd`, keeping the errno of what failed before.
bool CloseAfterFailure(int fd) {
  const int error = errno;
  ::close(fd);
  errno = error;
  return false;
}

bool SetWholeFileLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The write lock on the whole file, tried until the deadline.
bool LockWholeFile(int fd) {
  timespec deadline{};
  bool waited = false;
  long pause = kFirstPauseNanoseconds;
  while (!SetWholeFileLock(fd, F_WRLCK)) {
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (!waited) {
      deadline = now;
      deadline.tv_sec += kLockWaitSeconds;
      waited = true;
    } else if (now.tv_sec > deadline.tv_sec ||
               (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec)) {
      errno = EWOULDBLOCK;
      return false;
    }
    const timespec pause_time{0, pause};
    nanosleep(&pause_time, nullptr);
    pause = pause * 2 < kLongestPauseNanoseconds ? pause * 2 : kLongestPauseNanoseconds;
  }
  return true;
}

}  // namespace

std::size_t FormatEntryLine(char* out, std::string_view text) {
  char* end = out;
  *end++ = ' ';
  end += FormatNow(end, "%d.%m.%y");
  end = Put(end, " | ");
  end += FormatNow(end, "%H:%M:%S");
  end = Put(end, " | ");
  end = Put(end, text);
  end = Put(end, "\r\n");
  return static_cast<std::size_t>(end - out);
}

DirectLog::DirectLog(LogFiles files, std::int64_t count)
    : files_(std::move(files)), folder_(files_.log.parent_path().string()), count_(count) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  new_mode_ = 0666 & ~mask;
  new_group_ = ::getegid();
  struct stat folder;
  if (::stat(folder_.c_str(), &folder) == 0 && (folder.st_mode & S_ISGID) != 0) {
    new_group_ = folder.st_gid;
  }
  for (const std::string_view header_line : kHeader) start_text_.append(header_line).append("\r\n");
  header_size_ = start_text_.size();
  start_text_.reserve(header_size_ + 2 * kLineRoom);
}

bool DirectLog::Write(std::string_view text) {
  const int fd = ::open(files_.log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT && Start(kCreated, text, nullptr);
  // The identity, rights and group come in the same call, for a rotation.
  struct statx info;
  if (!Query(fd, STATX_SIZE | STATX_INO | STATX_MODE | STATX_GID, &info)) {
    return CloseAfterFailure(fd);
  }
  if (static_cast<std::int64_t>(info.stx_size) >= count_) {
    return Rotate(fd, makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino,
                  {static_cast<mode_t>(info.stx_mode & 0777), info.stx_gid}, text);
  }
  const bool written = WriteEntry(fd, text);
  // Another writer's rotation would show as a file without a name.
  const bool named = Query(fd, STATX_NLINK, &info) && info.stx_nlink > 0;
  return ::close(fd) == 0 && written && named;
}

// The rotation in 13 system calls, the entry's own two first:
//    1 open of the log       O_WRONLY | O_APPEND, as for every entry
//    2 statx                 size, identity, rights and group: the log is full
//    3 fcntl F_OFD_SETLK     the lock on the full log's open file description
//    4 stat of the log's name  it still leads to the locked file
//    5 fcntl F_DUPFD_CLOEXEC a second descriptor that keeps the lock
//    6 close                 of the log, which may now be renamed
//    7 unlink                of the old backup (ENOENT: none)
//    8 renameat2             the log becomes the backup, RENAME_NOREPLACE
//    9 open O_TMPFILE        the new log, still without a name
//   10 write                 header, fixed entry and entry in one
//   11 linkat                the new log takes the log's name, never replacing
//   12 close                 of the new log
//   13 close                 of the second descriptor, which releases the lock
// An OFD lock belongs to the open file description and goes when its last
// descriptor closes, at once; after 6 the second descriptor is the last one
// (no fork happens in between), so its close is the release, without an
// F_UNLCK of its own. Former rights or a former group that a new file would
// not have add an fchmod or fchown each.
bool DirectLog::Rotate(int fd, dev_t dev, ino_t ino, Rights rights, std::string_view text) {
  if (!LockWholeFile(fd)) return CloseAfterFailure(fd);
  // Locked; the log's name must still lead to this file, else another writer
  // rotated it first and the entry goes to the file that took its place.
  struct stat named;
  if (::stat(files_.log.c_str(), &named) != 0 || named.st_dev != dev || named.st_ino != ino) {
    ::close(fd);  // and with it the lock
    return Write(text);
  }
  const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (lock < 0) return CloseAfterFailure(fd);
  if (::close(fd) != 0) return CloseAfterFailure(lock);
  const char* backup = files_.backup.c_str();
  if (::unlink(backup) != 0 && errno != ENOENT) return CloseAfterFailure(lock);
  if (::renameat2(AT_FDCWD, files_.log.c_str(), AT_FDCWD, backup, RENAME_NOREPLACE) != 0) {
    return CloseAfterFailure(lock);
  }
  if (!Start(kRotated, text, &rights)) return CloseAfterFailure(lock);
  return ::close(lock) == 0;
}

bool DirectLog::Start(std::string_view fixed_entry, std::string_view text, const Rights* former) {
  const int fd = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // The former log's group and rights, where the new file has others; as far
  // as the system lets the caller, as the component does.
  if (former != nullptr && former->group != new_group_) {
    (void)!::fchown(fd, static_cast<uid_t>(-1), former->group);
  }
  if (former != nullptr && former->mode != new_mode_) (void)!::fchmod(fd, former->mode);
  start_text_.resize(header_size_);
  char line[kLineRoom];
  start_text_.append(line, FormatEntryLine(line, fixed_entry));
  start_text_.append(line, FormatEntryLine(line, text));
  if (!WriteAll(fd, start_text_.data(), start_text_.size())) return CloseAfterFailure(fd);
  // Named only now, whole: a reader never sees it without its header.
  char proc[32];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, proc, AT_FDCWD, files_.log.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    return CloseAfterFailure(fd);
  }
  return ::close(fd) == 0;
}

}  // namespace protokoll_bench
