// The file system table on POSIX: see posix_backend.h for what it does for
// several writers and for write-protected files, and what it lacks.
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "posix_backend.h"
#include "rtl/file_system.h"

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

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The system answers ENOENT for a missing file and for a missing directory on
// the way to it alike; Windows tells the two apart, and so does this layer:
// "nodir/LOG.TXT" is 3 (ERROR_PATH_NOT_FOUND), "dir/missing" 2.
int ErrorFor(int error, const std::string& path) {
  if (error == ENOENT && !IsDirectory(ParentOf(path))) return 3;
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
bool IsWriteProtected(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Waits for a lock; a file system without locks leaves the writers unordered.
void WaitForLock(int fd, int operation) {
  while (::flock(fd, operation) != 0 && errno == EINTR) {
  }
}

// The system path of a name. An entry names its log file in several calls in a
// row, so the last mapping is kept, per thread, and reused. The reference holds
// until the thread maps another name.
const std::string& MappedPath(std::string_view name) {
  thread_local std::string last_name;
  thread_local std::string last_path;
  if (name != last_name) {
    last_path = posix::PosixPathFromDosName(name);
    last_name.assign(name);
  }
  return last_path;
}

int Open(const std::string& path, int flags, int* fd) {
  do {
    *fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (*fd < 0 && errno == EINTR);
  return *fd < 0 ? LastErrorFor(path) : 0;
}

// The files created and not yet published, with what publishing them takes.
class CreatedFiles {
 public:
  struct File {
    int fd;
    bool unnamed;      // O_TMPFILE: linked to its name when published
    std::string path;  // otherwise the name of its own it is written under
  };

  void Add(File file) {
    const std::lock_guard<std::mutex> guard(mutex_);
    files_.push_back(std::move(file));
    count_.store(files_.size(), std::memory_order_relaxed);
  }

  bool Contains(int fd) {
    if (count_.load(std::memory_order_relaxed) == 0) return false;  // the common case
    const std::lock_guard<std::mutex> guard(mutex_);
    return std::any_of(files_.begin(), files_.end(), [fd](const File& f) { return f.fd == fd; });
  }

  // Takes the file out of the list; false when `fd` is not in it.
  bool Take(int fd, File* file) {
    if (count_.load(std::memory_order_relaxed) == 0) return false;  // the common case
    const std::lock_guard<std::mutex> guard(mutex_);
    const auto found =
        std::find_if(files_.begin(), files_.end(), [fd](const File& f) { return f.fd == fd; });
    if (found == files_.end()) return false;
    *file = std::move(*found);
    files_.erase(found);
    count_.store(files_.size(), std::memory_order_relaxed);
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<File> files_;
  std::atomic<std::size_t> count_{0};
};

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

// A rename that never replaces `to`: with renameat2's flag, else, where the
// file system refuses the flag, with a hard link, which fails on a taken name
// as the rename must. 0 or the errno.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

// A file written under a name of its own takes the name `path` unless that is
// taken; on a file system without hard links either, after a look. 0 or the
// errno.
int RenameOwn(const std::string& own, const std::string& path) {
  const int error = RenameNoReplace(own, path);
  if (error != EPERM && error != EOPNOTSUPP) return error;
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0) return EEXIST;
  return ::rename(own.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// A taken name: a directory is refused as Windows refuses it, a file is 80.
int TakenNameError(const std::string& path) {
  return IsDirectory(path) ? kAccessDenied : kFileExists;
}

class PosixFileSystem final : public FileSystem {
 public:
  bool Exists(std::string_view name) override {
    ReleaseMeasured();
    if (HasNul(name)) return false;
    struct stat info;
    return ::stat(MappedPath(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
  }

  int OpenExisting(std::string_view name, FileHandle* file) override {
    ReleaseMeasured();
    *file = kNoFile;
    if (HasNul(name)) return kInvalidName;
    int fd;
    // Opened for appending already, so that the append that follows can take
    // this descriptor over.
    if (const int error = Open(MappedPath(name), O_RDWR | O_APPEND, &fd)) return error;
    // The look at the permission bits measures the file as well; the size
    // query that follows takes that measurement.
    struct stat info;
    const int error = ::fstat(fd, &info) != 0  ? LastError()
                      : IsWriteProtected(info) ? kAccessDenied
                                               : 0;
    if (error != 0) {
      ::close(fd);
      return error;
    }
    measured_ = {fd, info.st_size, MappedPath(name), info.st_mode, false};
    *file = fd;
    return 0;
  }

  int Size(FileHandle file, std::int64_t* size) override {
    const int fd = static_cast<int>(file);
    if (measured_.fd == fd) {
      *size = measured_.size;
      return 0;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) return LastError();
    *size = info.st_size;
    return 0;
  }

  int Create(std::string_view name, FileHandle* file) override {
    ReleaseMeasured();
    *file = kNoFile;
    if (HasNul(name)) return kInvalidName;
    const std::string& path = MappedPath(name);
    // A name that is taken, or that the system refuses, fails before anything
    // is written for it.
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) return TakenNameError(path);
    if (errno != ENOENT) return LastErrorFor(path);
    // An unnamed file takes its name through /proc, or, without /proc, only
    // for a caller that may link any descriptor.
    static const bool can_link_unnamed = ::access("/proc/self/fd", F_OK) == 0 || ::geteuid() == 0;
    int fd = -1;
    errno = EOPNOTSUPP;
    if (can_link_unnamed) {
      fd = ::open(ParentOf(path).c_str(), O_TMPFILE | O_WRONLY | O_APPEND | O_CLOEXEC, 0666);
    }
    if (fd >= 0) {
      created_.Add({fd, true, {}});
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
      // No unnamed files here: the file is written under a name of its own
      // beside the log, "PROTOKOL.TXT.4711-1", and renamed when published.
      const std::string own = path + "." + std::to_string(::getpid()) + "-" +
                              std::to_string(next_own_name_.fetch_add(1) + 1);
      fd = ::open(own.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
      if (fd < 0) return LastErrorFor(path);
      created_.Add({fd, false, own});
    } else {
      return LastErrorFor(path);
    }
    *file = fd;
    return 0;
  }

  int Publish(FileHandle file, std::string_view name) override {
    ReleaseMeasured();
    if (HasNul(name)) return kInvalidName;
    const int fd = static_cast<int>(file);
    CreatedFiles::File created;
    if (!created_.Take(fd, &created)) return 0;  // under its name already
    const std::string& path = MappedPath(name);
    if (const int error = created.unnamed ? LinkUnnamed(fd, path) : RenameOwn(created.path, path)) {
      created_.Add(created);  // still unpublished: it goes when closed
      return error == EEXIST ? TakenNameError(path) : ErrorFor(error, path);
    }
    return 0;
  }

  int OpenForAppend(std::string_view name, FileHandle* file) override {
    *file = kNoFile;
    if (HasNul(name)) return kInvalidName;
    const std::string& path = MappedPath(name);
    // The file measured a moment ago on this thread is the one to append to:
    // its descriptor is taken over, and its permission bits are known. Had
    // another writer renamed it meanwhile, the line goes into the file it
    // measured, as it would have had the rename come a moment later.
    if (measured_.closed && measured_.path == path) {
      *file = measured_.fd;
      measured_ = {};
      return 0;
    }
    ReleaseMeasured();
    int fd;
    if (const int error = Open(path, O_RDWR | O_APPEND, &fd)) return error;
    struct stat info;
    if (::fstat(fd, &info) == 0 && IsWriteProtected(info)) {
      ::close(fd);
      return kAccessDenied;
    }
    *file = fd;
    return 0;
  }

  int Write(FileHandle file, std::string_view bytes) override {
    // One write for the whole line; only a short write (a nearly full disk)
    // is continued.
    const int fd = static_cast<int>(file);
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
    // Another writer may have rotated the file away and deleted it as an old
    // backup while this one wrote: then the line is in no file, and must go
    // to the log anew. A file not yet published has no name by design.
    struct stat info;
    if (!created_.Contains(fd) && ::fstat(fd, &info) == 0 && info.st_nlink == 0)
      return kFileNotFound;
    return 0;
  }

  int Close(FileHandle file) override {
    const int fd = static_cast<int>(file);
    if (measured_.fd == fd && !measured_.closed) {
      // Kept open for the append that usually comes next; any other call on
      // this thread closes it for good.
      measured_.closed = true;
      return 0;
    }
    CreatedFiles::File created;
    // A file never published goes; an unnamed one goes by itself.
    if (created_.Take(fd, &created) && !created.unnamed) ::unlink(created.path.c_str());
    // The descriptor is released even when close reports an error; retrying
    // after EINTR could close a descriptor another thread has just received.
    return ::close(fd) == 0 || errno == EINTR ? 0 : LastError();
  }

  int Delete(std::string_view name) override {
    ReleaseMeasured();
    if (HasNul(name)) return kInvalidName;
    const std::string& path = MappedPath(name);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && IsWriteProtected(info)) {
      return kAccessDenied;
    }
    return ::unlink(path.c_str()) == 0 ? 0 : LastErrorFor(path);
  }

  int Rename(std::string_view old_name, std::string_view new_name) override {
    ReleaseMeasured();
    if (HasNul(old_name) || HasNul(new_name)) return kInvalidName;
    const std::string from = posix::PosixPathFromDosName(old_name);
    const std::string to = posix::PosixPathFromDosName(new_name);
    int error = RenameNoReplace(from, to);
    if (error == EXDEV) error = posix::MoveAcrossFileSystems(from, to);
    return error == 0 ? 0 : RenameError(error, from, to);
  }

  bool SameFileName(std::string_view a, std::string_view b) override {
    ReleaseMeasured();
    return posix::SameFile(posix::PosixPathFromDosName(a), posix::PosixPathFromDosName(b));
  }

  int Lock(std::string_view name, FileHandle* lock, std::int64_t* size) override {
    ReleaseMeasured();
    *lock = kNoFile;
    if (HasNul(name)) return kInvalidName;
    const std::string path = MappedPath(name);
    // The lock is the folder's: it stays the same while the file is replaced,
    // so a writer that waited for it finds the file as the one before left
    // it, and it is the same lock whatever name the folder goes by. A folder
    // this caller may not read gives the lock of the file itself.
    int fd = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LockFile(path, lock, size);
    WaitForLock(fd, LOCK_EX);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
      const int error = LastErrorFor(path);
      ::close(fd);
      return error;
    }
    *size = info.st_size;
    *lock = fd;
    return 0;
  }

  void Unlock(FileHandle lock) override { ::close(static_cast<int>(lock)); }

 private:
  // The lock of the file itself: it holds the file that was opened, so the
  // name must still name it once the lock is held.
  static int LockFile(const std::string& path, FileHandle* lock, std::int64_t* size) {
    int fd;
    if (const int error = Open(path, O_RDONLY | O_NONBLOCK, &fd)) return error;
    WaitForLock(fd, LOCK_EX);
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
      ::close(fd);
      return kFileNotFound;
    }
    *size = held.st_size;
    *lock = fd;
    return 0;
  }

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

  // The file that OpenExisting opened last on this thread, as it measured it.
  // Once closed by the caller, its descriptor stays open until the next call
  // on this thread: an entry measures its log and then appends to it, and
  // taking the descriptor over spares an open and a close.
  struct Measured {
    int fd = -1;
    std::int64_t size = 0;
    std::string path;
    mode_t mode = 0;
    bool closed = false;  // by the caller; the descriptor is still open
    ~Measured() {
      if (closed) ::close(fd);
    }
  };
  static void ReleaseMeasured() {
    if (measured_.closed) ::close(measured_.fd);
    measured_ = {};
  }
  static thread_local Measured measured_;
  CreatedFiles created_;
  std::atomic<int> next_own_name_{0};
};

thread_local PosixFileSystem::Measured PosixFileSystem::measured_;

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem system;
  return system;
}

}  // namespace rtl
