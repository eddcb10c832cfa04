// POSIX back end of the run-time layer, for Linux.
//
// Implements:
// - [x] the file system table (posix_file_system.cpp): open, statx, write,
//       ftruncate, close, linkat, unlink and renameat2; DOS names mapped to
//       POSIX paths (posix_file_names.cpp), errno values to Windows system
//       error codes (posix_error_codes.cpp), so a failure shows the same code
//       and message on both systems
// - [x] several writers on one log (docs/writers.md): new files unnamed
//       (O_TMPFILE) until published with linkat; one lock per log, an
//       abstract socket address named after the log's folder and name
//       (posix_log_lock.cpp); a link-count query after an append
// - [x] bounded waits: the lock is waited for kLockWait at most; a FIFO, a
//       socket or a block device as the log is refused at its open
// - [x] hostile folders: in a folder that others may write, a symbolic link
//       as the log's name is followed only when it is the caller's or the
//       folder owner's (posix_hostile_links.cpp)
// - [x] write protection: a file with no write permission bit at all is
//       refused with 5 to every caller, root included, as a read-only file is
//       on Windows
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
//       only the writers that take it
// - [ ] unnamed files on every file system: where there are none, a new file
//       is written under a name of its own beside the log
//       ("PROTOKOL.TXT.4711-1") and renamed into place; one that a killed
//       writer left goes at the next rotation
// - [ ] a lock across network namespaces or machines: writers in different
//       containers, or on two machines sharing the folder, take different locks
// - [ ] a notice of changed regional settings (POSIX has none);
//       ReloadFormatSettings reads them again on request
#pragma once

#include <sys/types.h>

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

// The name of its own that a new file is written under before it takes the
// name `path`: ("./PROTOKOL.TXT", 4711, 1) => "./PROTOKOL.TXT.4711-1".
std::string OwnNameOf(const std::string& path, long pid, std::uint32_t number);
// The process that wrote a file of the leaf name `name` under an own name of
// the log `leaf`: ("PROTOKOL.TXT.4711-1", "PROTOKOL.TXT") => 4711; 0 for any
// other name.
pid_t WriterOfOwnName(std::string_view name, std::string_view leaf);

// A rename that never replaces `to`: with renameat2's flag, else, where the
// file system refuses the flag, with a hard link, which fails on a taken name
// as the rename must. 0 or the errno.
int RenameNoReplace(const std::string& from, const std::string& to);

// open(path, flags) that follows a symbolic link as the last part of `path`
// only where the folder is safe from others or the link is the caller's or
// the folder owner's; ELOOP for a link it refuses. 0 or the errno.
int OpenWithoutHostileLinks(const std::string& path, int flags, int* fd);

// Takes the lock of the log `path`: `*fd` holds it until closed, and the
// system releases it when the process ends. EADDRINUSE when another process
// held it for all of `wait`. 0 or the errno.
int TakeLogLock(const std::string& path, std::chrono::milliseconds wait, int* fd);

// Removes the files that writers of the log `path` wrote under a name of
// their own (OwnNameOf) and left when they ended before renaming them. Where
// the caller may not read the folder, nothing.
void RemoveOwnNamedFilesOfEndedWriters(const std::string& path);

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
