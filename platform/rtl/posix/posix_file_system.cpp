// POSIX back end of the file system table.
//
// Implements: every operation of rtl::FileSystem on Linux with open, fstat,
// write, close, unlink and renameat2. Names are mapped by PosixPathFromDosName;
// results are Windows system error codes (posix_error_codes.cpp).
// Lacks: Windows sharing modes (a POSIX file cannot be locked against other
// writers by opening it), so "others may read only" is not enforced here; each
// line goes to a descriptor opened with O_APPEND in one write, so concurrent
// writers never tear each other's lines.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "posix_error_codes.h"
#include "posix_file_names.h"
#include "rtl/file_system.h"

namespace rtl {
namespace {

constexpr int kInvalidName = 123;  // ERROR_INVALID_NAME

int LastError() {
  return posix::WindowsErrorFromErrno(errno);
}

bool ParentIsDirectory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;  // the current directory
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat info;
  return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The system answers ENOENT for a missing file and for a missing directory on
// the way to it alike; Windows tells the two apart, and so does this layer:
// "nodir/LOG.TXT" is 3 (ERROR_PATH_NOT_FOUND), "dir/missing" 2.
int LastErrorFor(const std::string& path) {
  const int error = errno;
  if (error == ENOENT && !ParentIsDirectory(path)) return 3;
  return posix::WindowsErrorFromErrno(error);
}

// A rename's ENOENT is the source's when the source is missing, else the target's.
int LastRenameError(const std::string& from, const std::string& to) {
  const int error = errno;
  struct stat info;
  const std::string& missing = ::lstat(from.c_str(), &info) == 0 ? to : from;
  errno = error;
  return LastErrorFor(missing);
}

// A name with a NUL byte would name a shorter, different file to the system.
bool HasNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos;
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

int OpenFile(std::string_view name, int flags, FileHandle* file) {
  *file = kNoFile;
  if (HasNul(name)) return kInvalidName;
  const std::string& path = MappedPath(name);
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  // Every open here asks for writing, which a directory refuses (EISDIR).
  if (fd < 0) return LastErrorFor(path);
  *file = fd;
  return 0;
}

class PosixFileSystem final : public FileSystem {
 public:
  bool Exists(std::string_view name) override {
    if (HasNul(name)) return false;
    struct stat info;
    return ::stat(MappedPath(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
  }

  int OpenExisting(std::string_view name, FileHandle* file) override {
    return OpenFile(name, O_RDWR, file);
  }

  int Size(FileHandle file, std::int64_t* size) override {
    struct stat info;
    if (::fstat(static_cast<int>(file), &info) != 0) return LastError();
    *size = info.st_size;
    return 0;
  }

  int Create(std::string_view name, FileHandle* file) override {
    return OpenFile(name, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, file);
  }

  int OpenForAppend(std::string_view name, FileHandle* file) override {
    return OpenFile(name, O_RDWR | O_APPEND, file);
  }

  int Write(FileHandle file, std::string_view bytes) override {
    // One write for the whole line; only a short write (a nearly full disk)
    // is continued, so the file keeps what reached it.
    while (!bytes.empty()) {
      const ssize_t written = ::write(static_cast<int>(file), bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return LastError();
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
  }

  int Close(FileHandle file) override {
    // The descriptor is released even when close reports an error; retrying
    // after EINTR could close a descriptor another thread has just received.
    return ::close(static_cast<int>(file)) == 0 || errno == EINTR ? 0 : LastError();
  }

  int Delete(std::string_view name) override {
    if (HasNul(name)) return kInvalidName;
    const std::string& path = MappedPath(name);
    return ::unlink(path.c_str()) == 0 ? 0 : LastErrorFor(path);
  }

  int Rename(std::string_view old_name, std::string_view new_name) override {
    if (HasNul(old_name) || HasNul(new_name)) return kInvalidName;
    const std::string from = posix::PosixPathFromDosName(old_name);
    const std::string to = posix::PosixPathFromDosName(new_name);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return LastRenameError(from, to);
    // The file system refuses the flag: a hard link fails on a taken name,
    // as the rename must.
    if (::link(from.c_str(), to.c_str()) != 0) return LastRenameError(from, to);
    if (::unlink(from.c_str()) != 0) {
      const int error = LastError();
      ::unlink(to.c_str());
      return error;
    }
    return 0;
  }

  bool SameFileName(std::string_view a, std::string_view b) override {
    return posix::PosixPathFromDosName(a) == posix::PosixPathFromDosName(b);
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem system;
  return system;
}

}  // namespace rtl
