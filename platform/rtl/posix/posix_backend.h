// POSIX back end of the run-time layer, for Linux.
//
// Implements:
// - [x] the file system table (posix_file_system.cpp): openat2, statx,
//       fallocate, write, ftruncate, close, linkat, unlinkat and renameat2;
//       DOS names mapped to POSIX paths (posix_file_names.cpp), errno values
//       to Windows system error codes (posix_error_codes.cpp), so a failure
//       shows the same code and message on both systems
// - [x] several writers on one log, by the protocol of docs/writers.md: new
//       files unnamed (O_TMPFILE) until published with linkat, with the entry
//       in them; the lock of a log, an OFD lock on the full log itself, for
//       writers in every namespace (posix_file_locks.cpp); a link-count query
//       after an append; a rotation that looks at each name once, in its
//       folder opened once (posix_locked_names.cpp)
// - [x] bounded waits: every wait runs to the entry's deadline, whatever
//       signals arrive; a FIFO, a socket or a block device as the log is
//       refused at its open
// - [x] hostile folders: from the first folder that others may write, a
//       symbolic link is followed only when it is the caller's or that
//       folder owner's; where every user may write, only the caller's or the
//       folder owner's files of one link are used (posix_safe_paths.cpp)
// - [x] write protection: a file with no write permission bit at all is
//       refused with 5 to every caller, root included, as a read-only file is
//       on Windows
// - [x] a full disk refuses a line whole: a line to a log takes its room
//       first (fallocate), so no line of another writer is ever cut to take
//       a failed one back
// - [x] names compared as the system resolves them (posix_file_identity.cpp)
// - [x] the locale formats of the environment's LC_TIME, read with newlocale
//       and nl_langinfo_l without touching the process's global locale
//       (posix_locale.cpp)
// - [x] the clock (clock_gettime, localtime_r), the version query (uname) and
//       the resources, which the program holds in linked tables only
//       (posix_system.cpp)
//
// Lacks:
// - [ ] Windows sharing modes: others may write while we do; the lock orders
//       only the writers that take it, and whoever may read a log can delay
//       its rotations up to the bound
// - [ ] unnamed files on every file system: where there are none, a new file
//       is written under a name of its own beside the log
//       ("PROTOKOL.TXT.~TProtokoll-1a2b3c4d") and renamed into place; one
//       that a killed writer left goes when the next log there is started
//       (posix_in_progress_files.cpp)
// - [ ] a notice of changed regional settings (POSIX has none);
//       ReloadFormatSettings reads them again on request
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "protokoll/rtl/format_settings.h"

namespace rtl::posix {

// Every backslash becomes a slash, and a leading drive prefix (a letter and a
// colon) stands for the current directory:
//   "C:\PROTOKOL.TXT" => "./PROTOKOL.TXT"    "C:BAK" => "./BAK"
//   ".\A" => "./A"    "/var/log/app\x.log" => "/var/log/app/x.log"
std::string PosixPathFromDosName(std::string_view name);

// The Windows system error code that stands for a POSIX errno value.
int WindowsErrorFromErrno(int error_number);

// The name as the system resolves it: "." parts and repeated slashes gone, the
// directory's symbolic links and ".." resolved where the directory exists.
//   "./A" => "<cwd>/A"    "sub//AB" => "<cwd>/sub/AB"    "/tmp/./x" => "/tmp/x"
std::string ResolvedName(const std::string& path);

// True when both paths name existing files that are one file (same device and
// inode: another spelling, a hard link, a symbolic link), or both name no file
// and resolve to one directory entry.
bool SameFile(const std::string& a, const std::string& b);

// The folder of a path: "dir/LOG.TXT" => "dir", "LOG.TXT" => ".", "/x" => "/".
std::string ParentOf(const std::string& path);

// The last part of a path: "dir/LOG.TXT" => "LOG.TXT", "LOG.TXT" => "LOG.TXT".
std::string LeafOf(const std::string& path);

// A rename that never replaces `to`, both names relative to their folders:
// with renameat2's flag, else, where the file system refuses the flag, with a
// hard link, which fails on a taken name as the rename must. 0 or the errno.
int RenameNoReplace(int from_folder, const char* from, int to_folder, const char* to);

// More symbolic links in a row than this are taken for a loop, as the system
// takes them.
inline constexpr int kMostLinks = 40;

// The target of the symbolic link `name` in `folder` (or of the link `folder`
// opened with O_PATH, with ""); "" when it cannot be read.
std::string TargetOfLink(int folder, const char* name);
// Where a link at `path` with the target `target` leads:
//   ("dir/LOG", "/var/x") => "/var/x"    ("dir/LOG", "../x") => "dir/../x"
std::string LinkedPath(const std::string& path, const std::string& target);

// The user the process wrote its first entry as. Asked once: the question is
// a system call, and each entry would ask it. A process that later changes
// its identity goes on trusting the files of its former one, which it made.
uid_t FirstWriter();

// Whether a file of `owner` with `links` names may be used in `folder`: in a
// folder that every user may write, only the caller's or the folder owner's,
// with one name (posix_safe_paths.cpp).
bool MayUseFile(const struct stat& folder, uid_t owner, nlink_t links);

// The folder of a path, opened (O_PATH) by the rules of posix_safe_paths.cpp
// for the symbolic links on the way, with the last part of the path to use in
// it: every operation on a log or a backup goes through one.
class SafeFolder {
 public:
  // With `walk_always`, every folder of the path is looked at, so that the
  // rule for a link as the leaf knows the first folder that others may write.
  explicit SafeFolder(const std::string& path, bool walk_always = false);
  SafeFolder(const SafeFolder&) = delete;
  SafeFolder& operator=(const SafeFolder&) = delete;
  ~SafeFolder();

  int Error() const { return error_; }  // 0, or the errno of the walk
  int Fd() const { return fd_; }
  // The descriptor, which the caller closes from now on (-1 where there is
  // none to close); the folder is of no more use.
  int TakeFd() {
    const int fd = fd_ >= 0 ? fd_ : -1;
    fd_ = -1;
    error_ = EBADF;
    return fd;
  }
  const std::string& Leaf() const { return leaf_; }
  const struct stat& Info() const;
  // Looks at the leaf itself, a link as a link: false when there is none.
  bool LookAtLeaf(struct stat* info) const { return LookAt(leaf_, info); }
  // The same for another name of this folder.
  bool LookAt(const std::string& leaf, struct stat* info) const {
    return ::fstatat(fd_, leaf.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0;
  }
  // Whether the file `file` of this folder (a link too) may be used.
  bool MayUse(const struct stat& file) const;
  // Whether a link that `link_owner` made in this folder may be followed.
  bool MayFollow(uid_t link_owner) const;

 private:
  std::string leaf_;
  int fd_ = -1;
  int error_ = 0;
  mutable struct stat info_ {};
  mutable bool info_known_ = false;
  bool walked_ = false;
  bool guarded_ = false;   // the walk passed a folder that others may write
  uid_t guard_owner_ = 0;  // the first such folder's owner
};

// open(path, flags) by the rules of posix_safe_paths.cpp; ELOOP for a link
// that it refuses. 0 or the errno.
int OpenSafely(const std::string& path, int flags, int* fd);

// Takes the lock of the open file `fd`, an open-file-description lock on the
// whole file that every writer of it takes, in whatever namespace it runs,
// waiting until `deadline` at most: EWOULDBLOCK when another held it all that
// time. 0 or the errno (posix_file_locks.cpp). DropFileLock lets it go and
// leaves `fd` open; ReleaseFileLock lets it go and closes `fd`.
int TakeFileLock(int fd, std::chrono::steady_clock::time_point deadline);
void DropFileLock(int fd);
// With `folder` (-1: none), closes that descriptor too: both in one call where
// they are neighbours.
void ReleaseFileLock(int fd, int folder = -1);
// The lock of `fd`, taken at once or not at all: 0, EWOULDBLOCK or the errno.
int TryFileLock(int fd);

// A new file written under a name of its own beside the log `path`, where the
// file system has no unnamed files: "PROTOKOL.TXT.~TProtokoll-1a2b3c4d", where
// `token` is 0x1a2b3c4d. Its writer holds its lock while it lives, and whoever
// finds one whose lock it can take removes it (posix_in_progress_files.cpp).
std::string InProgressNameOf(const std::string& path, std::uint32_t token);
// Creates one for the log `leaf`, locked, in `folder`: `*fd` and `*token`.
// 0 or the errno.
int CreateInProgressFile(const SafeFolder& folder, const std::string& leaf, int* fd,
                         std::uint32_t* token);
// Removes the files of the log `leaf` in `folder` that their writers left:
// those under a name of InProgressNameOf whose lock is free.
void RemoveAbandonedInProgressFiles(const SafeFolder& folder, const std::string& leaf);

struct LocaleTimeStrings {
  std::string_view date_format;       // D_FMT, such as "%d.%m.%Y"
  std::string_view time_format;       // T_FMT, such as "%T" or "%r"
  std::string_view time_format_ampm;  // T_FMT_AMPM, what "%r" stands for
  std::string_view am;                // AM_STR
  std::string_view pm;                // PM_STR
};

// "%d.%m.%Y" => "dd/mm/yyyy" with '.';  "%r" with "%I:%M:%S %p" => 12-hour
// clock, leading zero, ':'. Strings are taken as Windows-1252 already.
FormatSettings FormatSettingsFromLocale(const LocaleTimeStrings& strings);

}  // namespace rtl::posix
