// The file system table on POSIX: see posix_backend.h for what it does and
// lacks, and docs/writers.md for the part each operation plays when several
// writers share a log.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "posix_backend.h"
#include "protokoll/rtl/file_system.h"

namespace rtl {
namespace {

constexpr int kAccessDenied = 5;   // ERROR_ACCESS_DENIED
constexpr int kInvalidName = 123;  // ERROR_INVALID_NAME

int LastError() {
  return posix::WindowsErrorFromErrno(errno);
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The system answers ENOENT for a missing file and for a missing directory on
// the way to it alike; Windows tells the two apart, and so does this layer:
// "nodir/LOG.TXT" is 3 (ERROR_PATH_NOT_FOUND), "dir/missing" 2.
int ErrorFor(int error, const std::string& path) {
  if (error == ENOENT && !IsDirectory(posix::ParentOf(path))) return 3;
  return posix::WindowsErrorFromErrno(error);
}

int LastErrorFor(const std::string& path) {
  return ErrorFor(errno, path);
}

// A rename's ENOENT is the source's when the source is missing, else the target's.
int RenameError(int error, const std::string& from, const std::string& to) {
  struct stat info;
  return ErrorFor(error, ::lstat(from.c_str(), &info) == 0 ? to : from);
}

// A name with a NUL byte would name a shorter, different file to the system.
bool HasNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos;
}

// No write permission bit at all: the POSIX form of the read-only attribute.
bool IsWriteProtected(mode_t mode) {
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// A taken name: a directory is refused as Windows refuses it, a file is 80.
int TakenNameError(const std::string& path) {
  return IsDirectory(path) ? kAccessDenied : kFileExists;
}

// A handle is the descriptor; a file written under a name of its own beside
// its final one carries the number of that name in the bits above, so that
// publishing and discarding it need no record of their own.
constexpr FileHandle kOwnNamed = FileHandle{1} << 62;

int Descriptor(FileHandle file) {
  return static_cast<int>(file & 0xFFFFFFFF);
}

FileHandle OwnNamedHandle(int fd, std::uint32_t number) {
  return kOwnNamed | (static_cast<FileHandle>(number) << 32) | fd;
}

std::string OwnName(FileHandle file, const std::string& path) {
  const auto number = static_cast<std::uint32_t>((file & ~kOwnNamed) >> 32);
  return posix::OwnNameOf(path, ::getpid(), number);
}

// The next number for a file under a name of its own, unique in this process.
std::uint32_t NextOwnNumber() {
  static std::atomic<std::uint32_t> next{0};
  return (next.fetch_add(1) + 1) & 0x3FFFFFFF;
}

// A published name for an unnamed file: linkat through /proc, which needs no
// privilege, or through the descriptor itself where /proc is missing.
int LinkUnnamed(int fd, const std::string& path) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  }
  return errno;
}

// A file written under a name of its own takes the name `path` unless that is
// taken; on a file system without hard links either, after a look. 0 or the
// errno.
int RenameOwn(const std::string& own, const std::string& path) {
  const int error = posix::RenameNoReplace(own, path);
  if (error != EPERM && error != EOPNOTSUPP) return error;
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0) return EEXIST;
  return ::rename(own.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// Only regular files and character devices (/dev/null, a terminal) take
// entries: a FIFO, a socket or a block device is refused before anything is
// written to it. A write-protected file is refused to every caller, root too.
int RefusalOf(const struct statx& info) {
  const bool writable_kind = S_ISREG(info.stx_mode) || S_ISCHR(info.stx_mode);
  if (!writable_kind) return kAccessDenied;
  if (S_ISREG(info.stx_mode) && IsWriteProtected(info.stx_mode)) return kAccessDenied;
  return 0;
}

class PosixFileSystem final : public FileSystem {
 public:
  bool Exists(std::string_view name) override {
    if (HasNul(name)) return false;
    struct stat info;
    return ::stat(posix::PosixPathFromDosName(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
  }

  int OpenForAppend(std::string_view name, FileHandle* file, std::int64_t* size) override {
    *file = kNoFile;
    *size = -1;
    if (HasNul(name)) return kInvalidName;
    const std::string path = posix::PosixPathFromDosName(name);
    // O_NONBLOCK: the open of a FIFO never waits for a reader.
    int fd = -1;
    if (const int error = posix::OpenWithoutHostileLinks(
            path, O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC, &fd)) {
      return error == ELOOP ? kAccessDenied : ErrorFor(error, path);
    }
    // One query measures the file and tells what kind of file it is.
    struct statx info;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MODE | STATX_SIZE, &info) != 0) {
      *file = fd;
      return LastError();
    }
    if (const int refusal = RefusalOf(info)) {
      ::close(fd);
      return refusal;
    }
    // A terminal or other device writes as it always does.
    if (S_ISCHR(info.stx_mode)) ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    *file = fd;
    *size = static_cast<std::int64_t>(info.stx_size);
    return 0;
  }

  int Create(std::string_view name, FileHandle* file) override {
    *file = kNoFile;
    if (HasNul(name)) return kInvalidName;
    const std::string path = posix::PosixPathFromDosName(name);
    // A name that is taken, or that the system refuses, fails before anything
    // is written for it.
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0) return TakenNameError(path);
    if (errno != ENOENT) return LastErrorFor(path);
    // An unnamed file takes its name through /proc, or, without /proc, only
    // for a caller that may link any descriptor.
    static const bool can_link_unnamed = ::access("/proc/self/fd", F_OK) == 0 || ::geteuid() == 0;
    errno = EOPNOTSUPP;
    const int fd = can_link_unnamed ? ::open(posix::ParentOf(path).c_str(),
                                             O_TMPFILE | O_WRONLY | O_APPEND | O_CLOEXEC, 0666)
                                    : -1;
    if (fd >= 0) {
      *file = fd;
      return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return LastErrorFor(path);
    // No unnamed files here: the file is written under a name of its own
    // beside the log, "PROTOKOL.TXT.4711-1", and renamed when published.
    const std::uint32_t number = NextOwnNumber();
    const std::string own = posix::OwnNameOf(path, ::getpid(), number);
    const int own_fd =
        ::open(own.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (own_fd < 0) return LastErrorFor(path);
    *file = OwnNamedHandle(own_fd, number);
    return 0;
  }

  int Publish(FileHandle file, std::string_view name) override {
    if (HasNul(name)) return kInvalidName;
    const std::string path = posix::PosixPathFromDosName(name);
    const int error = (file & kOwnNamed) != 0 ? RenameOwn(OwnName(file, path), path)
                                              : LinkUnnamed(Descriptor(file), path);
    if (error == 0) return 0;
    return error == EEXIST ? TakenNameError(path) : ErrorFor(error, path);
  }

  int Write(FileHandle file, std::string_view bytes) override {
    // One write for the whole line; only a short write (a nearly full disk)
    // is continued.
    const int fd = Descriptor(file);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (written >= 0) {
        done += static_cast<std::size_t>(written);
      } else if (errno != EINTR) {
        const int error = LastError();
        RemovePartialWrite(fd, done);
        return error;
      }
    }
    return 0;
  }

  bool HasName(FileHandle file) override {
    // The link count alone: a query that asks for no more leaves the inode as
    // the write left it.
    struct statx info;
    return ::statx(Descriptor(file), "", AT_EMPTY_PATH, STATX_NLINK, &info) != 0 ||
           info.stx_nlink > 0;
  }

  int Close(FileHandle file) override {
    // The descriptor is released even when close reports an error; retrying
    // after EINTR could close a descriptor another thread has just received.
    return ::close(Descriptor(file)) == 0 || errno == EINTR ? 0 : LastError();
  }

  void Discard(FileHandle file, std::string_view name) override {
    // An unnamed file goes with its descriptor by itself.
    if ((file & kOwnNamed) != 0 && !HasNul(name)) {
      ::unlink(OwnName(file, posix::PosixPathFromDosName(name)).c_str());
    }
    ::close(Descriptor(file));
  }

  int Delete(std::string_view name) override {
    if (HasNul(name)) return kInvalidName;
    const std::string path = posix::PosixPathFromDosName(name);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        IsWriteProtected(info.st_mode)) {
      return kAccessDenied;
    }
    return ::unlink(path.c_str()) == 0 ? 0 : LastErrorFor(path);
  }

  int Rename(std::string_view old_name, std::string_view new_name) override {
    if (HasNul(old_name) || HasNul(new_name)) return kInvalidName;
    const std::string from = posix::PosixPathFromDosName(old_name);
    const std::string to = posix::PosixPathFromDosName(new_name);
    const int error = posix::RenameNoReplace(from, to);
    return error == 0 ? 0 : RenameError(error, from, to);
  }

  bool SameFileName(std::string_view a, std::string_view b) override {
    return posix::SameFile(posix::PosixPathFromDosName(a), posix::PosixPathFromDosName(b));
  }

  int Lock(std::string_view name, FileHandle* lock) override {
    *lock = kNoFile;
    if (HasNul(name)) return kInvalidName;
    int fd = -1;
    const std::string path = posix::PosixPathFromDosName(name);
    if (const int error = posix::TakeLogLock(path, kLockWait, &fd)) {
      return error == EADDRINUSE ? kLockViolation : ErrorFor(error, path);
    }
    // Under the lock no writer of this log is between creating a file under
    // a name of its own and renaming it, but for writers that are gone.
    posix::RemoveOwnNamedFilesOfEndedWriters(path);
    *lock = fd;
    return 0;
  }

  void Unlock(FileHandle lock) override { ::close(Descriptor(lock)); }

 private:
  // After a failed write, the bytes of it that reached the file go again, so
  // the next line starts on a line of its own. Only while they are still the
  // file's end, so that no other writer's line is cut.
  static void RemovePartialWrite(int fd, std::size_t done) {
    if (done == 0) return;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat info;
    if (end < static_cast<off_t>(done) || ::fstat(fd, &info) != 0 || info.st_size != end) return;
    while (::ftruncate(fd, end - static_cast<off_t>(done)) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

std::string SystemFileName(std::string_view name) {
  return posix::PosixPathFromDosName(name);
}

FileSystem& SystemFileSystem() {
  static PosixFileSystem system;
  return system;
}

}  // namespace rtl
