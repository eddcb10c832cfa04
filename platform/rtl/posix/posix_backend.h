// POSIX back end of the run-time layer, for Linux.
//
// Implements:
// - the file system table (posix_file_system.cpp) with open, fstat, flock,
//   write, ftruncate, close, linkat, unlink and renameat2. DOS names are mapped
//   to POSIX paths (posix_file_names.cpp), errno values to Windows system
//   error codes (posix_error_codes.cpp), so a failure shows the same code and
//   message on both systems.
// - several writers on one file: a new file is created unnamed (O_TMPFILE) and
//   linked to its name when published, so it appears with its header; a writer
//   that replaces a file holds an exclusive flock on the file's folder (Lock;
//   on the file itself where it may not read the folder); a write that finds
//   its file deleted afterwards says so (2), so the entry goes to the log anew;
//   each line goes to a descriptor opened with O_APPEND in one write, so lines
//   never tear. A file that was measured and closed is appended to through the
//   same descriptor, kept open until the thread's next call.
// - write protection: a file with no write permission bit at all is refused
//   with 5 to every caller, root included, as a read-only file is on Windows.
// - names compared as the system resolves them, and a rename onto another file
//   system done as a move (posix_file_identity.cpp).
// - the locale formats of the environment's LC_TIME, read with newlocale and
//   nl_langinfo_l without touching the process's global locale
//   (posix_locale.cpp).
// - the clock (clock_gettime, localtime_r), the version query (uname) and the
//   resources, which the program holds in linked tables only (posix_system.cpp).
//
// Lacks:
// - Windows sharing modes: others may write while we do; the locks above order
//   only the writers of this table.
// - unnamed files on every file system: where there are none, a new file is
//   written under a name of its own beside the log ("PROTOKOL.TXT.4711-1")
//   and renamed into place; a writer killed meanwhile leaves that file behind.
// - a notice of changed regional settings (POSIX has none);
//   ReloadFormatSettings reads them again on request.
#pragma once

#include <string>
#include <string_view>

#include "rtl/format_settings.h"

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

// Moves the file `from` to `to` on another file system: copies it to `to`,
// created exclusively, then deletes `from`. On any failure the partial copy
// goes and `from` stays as it was. 0, or the errno of the failure.
int MoveAcrossFileSystems(const std::string& from, const std::string& to);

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
