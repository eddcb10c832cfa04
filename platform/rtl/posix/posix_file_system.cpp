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

int LastError() { return posix::WindowsErrorFromErrno(errno); }

// A name with a NUL byte would name a shorter, different file to the system.
bool HasNul(std::string_view name) { return name.find('\0') != std::string_view::npos; }

int OpenFile(std::string_view name, int flags, FileHandle* file) {
  *file = kNoFile;
  if (HasNul(name)) return kInvalidName;
  const std::string path = posix::PosixPathFromDosName(name);
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  // Every open here asks for writing, which a directory refuses (EISDIR).
  if (fd < 0) return LastError();
  *file = fd;
  return 0;
}

class PosixFileSystem final : public FileSystem {
 public:
  bool Exists(std::string_view name) override {
    if (HasNul(name)) return false;
    struct stat info;
    return ::stat(posix::PosixPathFromDosName(name).c_str(), &info) == 0 &&
           !S_ISDIR(info.st_mode);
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
    return ::unlink(posix::PosixPathFromDosName(name).c_str()) == 0 ? 0 : LastError();
  }

  int Rename(std::string_view old_name, std::string_view new_name) override {
    if (HasNul(old_name) || HasNul(new_name)) return kInvalidName;
    const std::string from = posix::PosixPathFromDosName(old_name);
    const std::string to = posix::PosixPathFromDosName(new_name);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return LastError();
    // The file system refuses the flag: a hard link fails on a taken name,
    // as the rename must.
    if (::link(from.c_str(), to.c_str()) != 0) return LastError();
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
