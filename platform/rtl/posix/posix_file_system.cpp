// The file system table on POSIX: see posix_backend.h for what it does and
// lacks, and docs/writers.md for the part each operation plays when several
// writers share a log.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "posix_backend.h"
#include "posix_locked_names.h"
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

// A name with a NUL byte would name a shorter, different file to the system.
bool HasNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos;
}

// The system's name of the log that an entry opens: the same name again and
// again, so each thread keeps its last one converted. Good until the next call.
const std::string& LogPathOf(std::string_view name) {
  thread_local std::string dos_name, path;
  if (path.empty() || name != dos_name) {
    dos_name.assign(name);
    path = posix::PosixPathFromDosName(name);
  }
  return path;
}

// No write permission bit at all: the POSIX form of the read-only attribute.
bool IsWriteProtected(mode_t mode) {
  return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int Descriptor(const FileHandle& file) {
  return static_cast<int>(file.system);
}

bool IsOwnNamed(const FileHandle& file) {
  return file.own_name.has_value();
}

std::string OwnLeaf(const FileHandle& file, const std::string& leaf) {
  return posix::InProgressNameOf(leaf, *file.own_name);
}

using posix::HeldNames;
using posix::Place;

// A published name for an unnamed file: linkat through /proc, which needs no
// privilege, or through the descriptor itself where /proc is missing.
int LinkUnnamed(int fd, const Place& place) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const char* leaf = place.Leaf().c_str();
  if (::linkat(AT_FDCWD, proc.c_str(), place.Fd(), leaf, AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
    if (::linkat(fd, "", place.Fd(), leaf, AT_EMPTY_PATH) == 0) return 0;
  }
  return errno;
}

// A file written under a name of its own takes the log's name unless that is
// taken; on a file system without hard links either, after a look. 0 or the
// errno.
int RenameOwn(const std::string& own, const Place& place) {
  const char* leaf = place.Leaf().c_str();
  const int error = posix::RenameNoReplace(place.Fd(), own.c_str(), place.Fd(), leaf);
  if (error != EPERM && error != EOPNOTSUPP) return error;
  struct stat info;
  if (place.LookAgain(&info)) return EEXIST;
  return ::renameat(place.Fd(), own.c_str(), place.Fd(), leaf) == 0 ? 0 : errno;
}

// A new log takes the former log's rights, group and, where the caller may
// give it (root), owner, so that every user who could write the former log
// can write the new one. As far as the system lets the caller: the log is
// written all the same.
void TakeRightsOf(const FileFacts& former, int fd) {
  struct stat fresh;
  if (::fstat(fd, &fresh) != 0) return;
  // Root may give the former owner; anyone the group, if a member of it.
  const uid_t owner = fresh.st_uid == 0 ? former.owner : fresh.st_uid;
  if (owner != fresh.st_uid || former.group != fresh.st_gid) {
    if (::fchown(fd, owner, former.group) != 0 && owner != fresh.st_uid) {
      (void)!::fchown(fd, static_cast<uid_t>(-1), former.group);
    }
  }
  if ((former.mode & 0777) != (fresh.st_mode & 0777)) (void)!::fchmod(fd, former.mode & 0777);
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

// Whether an opened log that is not the writer's own, or has more names than
// one, may be used where it lies (posix_safe_paths.cpp): 0, 5, or 2 when its
// name led elsewhere by the time of the look (another writer rotated it). The
// writer's own file of one name needs no look at its folder. Where the name
// is a link (one that the rule for links let through), the folder it leads
// to is the one that counts.
int RefusalWhereItLies(const std::string& path, const struct statx& info) {
  if (!S_ISREG(info.stx_mode) || (info.stx_uid == posix::FirstWriter() && info.stx_nlink == 1))
    return 0;
  const dev_t held_device = makedev(info.stx_dev_major, info.stx_dev_minor);
  std::string current = path;
  for (int links = 0; links <= posix::kMostLinks; ++links) {
    const posix::SafeFolder folder(current);
    if (folder.Error() != 0) return kAccessDenied;
    struct stat named;
    if (!folder.LookAtLeaf(&named)) return kFileNotFound;
    if (!S_ISLNK(named.st_mode)) {
      if (named.st_dev != held_device || named.st_ino != info.stx_ino) return kFileNotFound;
      return folder.MayUse(named) ? 0 : kAccessDenied;
    }
    const std::string to = posix::TargetOfLink(folder.Fd(), folder.Leaf().c_str());
    if (to.empty()) return kFileNotFound;
    current = posix::LinkedPath(current, to);
  }
  return kAccessDenied;
}

// Whether the file that Delete or Rename would take away may be: a
// write-protected one is refused as Windows refuses a read-only file, and
// another user's where every user may write stays where it is. 0 or a
// Windows error code; a missing file is for the operation itself to report.
int MayTakeAway(const Place& place) {
  struct stat info;
  if (!place.Look(&info)) return 0;
  if (S_ISREG(info.st_mode) && IsWriteProtected(info.st_mode)) return kAccessDenied;
  return place.Folder().MayUse(info) ? 0 : kAccessDenied;
}

class PosixFileSystem final : public FileSystem {
 public:
  bool Exists(std::string_view name, LockedNames* names) override {
    if (HasNul(name)) return false;
    const std::string path = posix::PosixPathFromDosName(name);
    struct stat info;
    if (auto* held = HeldNames(names)) {
      const Place place(path, held);
      if (place.Error() == 0) {
        if (!place.Look(&info)) return false;
        // A link: whether it leads to a file, below.
        if (!S_ISLNK(info.st_mode)) return !S_ISDIR(info.st_mode);
      }
    }
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
  }

  int OpenForAppend(std::string_view name, Deadline, FileHandle* file, FileFacts* facts) override {
    *file = kNoFile;
    *facts = {};
    if (HasNul(name)) return kInvalidName;
    const std::string& path = LogPathOf(name);
    // O_NONBLOCK: the open of a FIFO never waits for a reader.
    int fd = -1;
    if (const int error = posix::OpenSafely(path, O_WRONLY | O_APPEND | O_NONBLOCK, &fd)) {
      return error == ELOOP ? kAccessDenied : ErrorFor(error, path);
    }
    // One query measures the file and tells what kind of file it is, whose,
    // and which: what a rotation needs of it too.
    struct statx info;
    constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_UID | STATX_GID |
                                 STATX_NLINK | STATX_INO | STATX_BLOCKS;
    if (::statx(fd, "", AT_EMPTY_PATH, kWanted, &info) != 0) {
      *file = FileHandle{fd};
      return LastError();
    }
    int refusal = RefusalOf(info);
    if (refusal == 0) refusal = RefusalWhereItLies(path, info);
    if (refusal != 0) {
      ::close(fd);
      return refusal;
    }
    // A terminal or other device writes as it always does.
    if (S_ISCHR(info.stx_mode)) ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    *file = FileHandle{fd};
    *facts = posix::FactsOf(info);
    return 0;
  }

  int Create(std::string_view name, LockedNames* names, FileHandle* file) override {
    *file = kNoFile;
    if (HasNul(name)) return kInvalidName;
    const std::string path = posix::PosixPathFromDosName(name);
    posix::PosixLockedNames* held = HeldNames(names);
    const Place place(path, held);
    if (place.Error() != 0) return ErrorFor(place.Error(), path);
    // A name that is taken, or that the system refuses, fails before anything
    // is written for it; in a rotation, the name that the rename freed is
    // known to be free, and the publish refuses it if another writer took it
    // meanwhile.
    struct stat info;
    if (place.Look(&info)) {
      return S_ISDIR(info.st_mode) ? kAccessDenied : kFileExists;
    }
    if (errno != ENOENT) return LastErrorFor(path);
    // An unnamed file takes its name through /proc, or, without /proc, only
    // for a caller that may link any descriptor. Not O_APPEND: no other writer
    // writes to it, so a line that failed halfway can go again.
    static const bool can_link_unnamed = ::access("/proc/self/fd", F_OK) == 0 || ::geteuid() == 0;
    errno = EOPNOTSUPP;
    int fd =
        can_link_unnamed ? ::openat(place.Fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    FileHandle handle{fd};
    if (fd < 0) {
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return LastErrorFor(path);
      // No unnamed files here: the file is written under a name of its own
      // beside the log and renamed when published. Those that killed writers
      // left go first; only here, where such files can be.
      posix::RemoveAbandonedInProgressFiles(place.Folder(), place.Leaf());
      std::uint32_t token = 0;
      if (const int error =
              posix::CreateInProgressFile(place.Folder(), place.Leaf(), &fd, &token)) {
        return ErrorFor(error, path);
      }
      handle = FileHandle{fd, token};
    }
    if (held != nullptr) TakeRightsOf(held->Held(), fd);
    *file = handle;
    return 0;
  }

  int Publish(FileHandle file, std::string_view name, LockedNames* names) override {
    if (HasNul(name)) return kInvalidName;
    const std::string path = posix::PosixPathFromDosName(name);
    const Place place(path, HeldNames(names));
    if (place.Error() != 0) return ErrorFor(place.Error(), path);
    const int error = IsOwnNamed(file) ? RenameOwn(OwnLeaf(file, place.Leaf()), place)
                                       : LinkUnnamed(Descriptor(file), place);
    place.Unknown();
    if (error == 0) return 0;
    return error == EEXIST ? (IsDirectory(path) ? kAccessDenied : kFileExists)
                           : ErrorFor(error, path);
  }

  int Reserve(FileHandle file, std::int64_t at, std::size_t length, std::int64_t room) override {
    // A line within the room the open measured, or within the block that
    // holds the file's last byte, needs no room that the file lacks; a line
    // past both asks whether the file has room there, and takes a run of it
    // ahead where it has not, so that a log asks for room once in many lines.
    constexpr std::int64_t kBlock = 4096;
    constexpr std::int64_t kAhead = 64 * 1024;
    const int fd = Descriptor(file);
    const auto end = at + static_cast<std::int64_t>(length);
    if (end <= room) return 0;
    if (at % kBlock != 0 && (end - 1) / kBlock == at / kBlock) return 0;
    if (room < 0) {
      struct stat info;
      if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
      if (static_cast<std::int64_t>(info.st_blocks) * 512 >= end) return 0;
    }
    for (const std::int64_t wanted : {std::max(kAhead, end - at), end - at}) {
      int result;
      do {
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, at, wanted);
      } while (result != 0 && errno == EINTR);
      if (result == 0) return 0;
      // File systems without the call cannot tell.
      if (errno != ENOSPC && errno != EDQUOT) return 0;
    }
    return LastError();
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
    if (IsOwnNamed(file) && !HasNul(name)) {
      const posix::SafeFolder folder(posix::PosixPathFromDosName(name));
      if (folder.Error() == 0) ::unlinkat(folder.Fd(), OwnLeaf(file, folder.Leaf()).c_str(), 0);
    }
    ::close(Descriptor(file));
  }

  int Delete(std::string_view name, Deadline, LockedNames* names) override {
    if (HasNul(name)) return kInvalidName;
    const std::string path = posix::PosixPathFromDosName(name);
    const Place place(path, HeldNames(names));
    if (place.Error() != 0) return ErrorFor(place.Error(), path);
    if (const int refusal = MayTakeAway(place)) return refusal;
    if (::unlinkat(place.Fd(), place.Leaf().c_str(), 0) == 0) {
      place.Now(nullptr);
      return 0;
    }
    const int error = LastErrorFor(path);
    if (error == kFileNotFound) {
      place.Now(nullptr);
    } else {
      place.Unknown();
    }
    return error;
  }

  int Rename(std::string_view old_name, std::string_view new_name, Deadline,
             LockedNames* names) override {
    if (HasNul(old_name) || HasNul(new_name)) return kInvalidName;
    const std::string from = posix::PosixPathFromDosName(old_name);
    const std::string to = posix::PosixPathFromDosName(new_name);
    posix::PosixLockedNames* held = HeldNames(names);
    const Place source(from, held), target(to, held);
    if (source.Error() != 0) return ErrorFor(source.Error(), from);
    if (target.Error() != 0) return ErrorFor(target.Error(), to);
    if (const int refusal = MayTakeAway(source)) return refusal;
    const int error = posix::RenameNoReplace(source.Fd(), source.Leaf().c_str(), target.Fd(),
                                             target.Leaf().c_str());
    struct stat moved;
    if (error == 0) {
      // Under a lock, what lay at the old name (as MayTakeAway kept it) lies
      // at the new one now; without one, nothing is kept to bring up to date.
      if (held != nullptr) {
        if (source.Look(&moved)) {
          target.Now(&moved);
        } else {
          target.Unknown();
        }
        source.Now(nullptr);
      }
      return 0;
    }
    source.Unknown();
    target.Unknown();
    // ENOENT is the source's when the source is missing, else the target's.
    const bool source_there = source.LookAgain(&moved);
    return ErrorFor(error, source_there ? to : from);
  }

  bool SameFileName(std::string_view a, std::string_view b, LockedNames* names) override {
    const std::string first = posix::PosixPathFromDosName(a);
    const std::string second = posix::PosixPathFromDosName(b);
    if (auto* held = HeldNames(names); held != nullptr && first != second) {
      // Two files are one when they have one identity, and a file and no file
      // are two; names of no file, and links, are resolved below.
      const Place at_first(first, held), at_second(second, held);
      if (at_first.Error() == 0 && at_second.Error() == 0) {
        struct stat one, other;
        const bool one_found = at_first.Look(&one);
        const bool other_found = at_second.Look(&other);
        const bool a_link =
            (one_found && S_ISLNK(one.st_mode)) || (other_found && S_ISLNK(other.st_mode));
        if (!a_link && one_found && other_found) {
          return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
        }
        if (!a_link && one_found != other_found) return false;
      }
    }
    return posix::SameFile(first, second);
  }

  int Lock(FileHandle file, const FileFacts& facts, std::string_view name, Deadline deadline,
           FileHandle* lock, std::unique_ptr<LockedNames>* names) override {
    *lock = kNoFile;
    names->reset();
    if (HasNul(name)) return kInvalidName;
    const std::string path = posix::PosixPathFromDosName(name);
    const int fd = Descriptor(file);
    if (const int error = posix::TakeFileLock(fd, deadline)) {
      return error == EWOULDBLOCK ? kLockViolation : ErrorFor(error, path);
    }
    // Locked; but another writer may have rotated the file while this one
    // waited, and a lock on the backup guards nothing.
    auto held = std::make_unique<posix::PosixLockedNames>(path, fd, facts);
    if (!held->LeadsToHeld()) {
      posix::DropFileLock(fd);
      return kFileNotFound;
    }
    *lock = file;  // the locked log's own descriptor, open until Unlock
    *names = std::move(held);
    return 0;
  }

  void Unlock(FileHandle lock, LockedNames* names) override {
    auto* held = HeldNames(names);
    posix::ReleaseFileLock(Descriptor(lock), held != nullptr ? held->TakeFolder() : -1);
  }

 private:
  // After a failed write, the bytes of it that reached the file go again, so
  // that the next line starts on a line of its own; only in a file that no
  // other writer writes to (one opened without O_APPEND: a new file before it
  // is published), as in a log another writer's line may follow them, and a
  // cut there would take it too. A line to a log takes its room first
  // (Reserve), so a full disk refuses it whole.
  static void RemovePartialWrite(int fd, std::size_t done) {
    if (done == 0 || (::fcntl(fd, F_GETFL) & O_APPEND) != 0) return;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < static_cast<off_t>(done)) return;
    while (::ftruncate(fd, end - static_cast<off_t>(done)) != 0 && errno == EINTR) {
    }
    ::lseek(fd, end - static_cast<off_t>(done), SEEK_SET);
  }
};

}  // namespace

Deadline EntryDeadline() {
  // The coarse reading of the monotonic clock that steady_clock reads.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return Deadline(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)) +
         kLockWait;
}

std::string SystemFileName(std::string_view name) {
  return posix::PosixPathFromDosName(name);
}

// Constant-initialized: every entry asks for it, and no guard stands in the way.
static constinit PosixFileSystem system_file_system;

FileSystem& SystemFileSystem() {
  return system_file_system;
}

}  // namespace rtl
