// Win32 back end of the run-time layer, for 32-bit Windows.
//
// Implements:
// - [x] the file system table (win32_file_system.cpp, the lock in
//       win32_file_locks.cpp): CreateFileA,
//       SetFilePointerEx, WriteFile, SetEndOfFile, CloseHandle, DeleteFileA,
//       MoveFileExA and LockFileEx. Names go to the system unchanged
//       (C:\PROTOKOL.TXT is the root of drive C:); results are the
//       GetLastError codes, unchanged
// - [x] sharing: every open of a log lets others read it and nothing else, so
//       while a writer has the log open no other program can write, rename or
//       delete it (which is why HasName needs no system call)
// - [x] writers that meet at the log wait their turn: an open, delete or
//       rename that finds the file in use (32, or 33 for a locked log) is
//       tried again, 1 ms after the first try, then twice as long each time
//       up to 16 ms, until the entry's deadline; only then does the error
//       stand. So does a new log that its writer is still to publish
// - [x] one open measures the log: the move to its end gives its size
// - [x] several writers on one log, by the protocol of docs/writers.md: new
//       files created under the log's name with CREATE_NEW and the delete
//       disposition set at once, which no other writer can open, until
//       Publish clears it, so a kill never leaves a headerless log; the lock
//       of a log, a byte of the log itself, for every spelling of its name
//       (win32_file_locks.cpp)
// - [x] bounded waits: every wait of an entry ends at its deadline; a pipe as
//       the log is refused at its open (5); a device such as NUL measures 0
//       and takes entries
// - [x] no move across volumes: MoveFileExA without MOVEFILE_COPY_ALLOWED
//       fails with 17, the file left alone
// - [x] no state of its own: handles carry everything, nothing is kept per
//       thread or per file
// - [x] the locale formats: GetLocaleInfoA for the user's default locale,
//       read at start-up and again on ReloadFormatSettings, which the class
//       library calls when the system announces changed settings
//       (WM_WININICHANGE) (win32_locale.cpp, win32_locale_formats.cpp)
// - [x] the clock (GetLocalTime), the version query (GetVersion) and the
//       resources: the program's resource section, then the tables
//       registered at run time (win32_system.cpp)
//
// Lacks:
// - [ ] turns in order of arrival: waiters poll, so which of several gets the
//       log next is chance, each within its own deadline
// - [ ] a window that answers while its writer waits for the lock: the wait
//       (kLockWait at most) is on the thread that assigned the entry
// - [ ] names longer than MAX_PATH without the \\?\ prefix: the system's own
//       limit for the ANSI calls
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "protokoll/rtl/file_system.h"
#include "protokoll/rtl/format_settings.h"

namespace rtl::win32 {

inline int LastError() {
  return static_cast<int>(::GetLastError());
}

// Tries `attempt` (0 or a system error code) again while another program
// holds the file (32) or its lock (33), until `deadline`; its last result
// (win32_file_system.cpp).
int UntilFree(Deadline deadline, const std::function<int()>& attempt);

// Takes the lock of the open log `log`, which every writer of it takes, and
// checks that `path` still leads to it. `*lock` holds it until
// ReleaseFileLock, also once `log` is closed. 33 when another held it until
// `deadline`, 2 when `path` leads elsewhere by then, and nothing is held. 0 or
// the system's error (win32_file_locks.cpp).
int TakeFileLock(HANDLE log, const std::string& path, Deadline deadline, HANDLE* lock);
void ReleaseFileLock(HANDLE lock);
// Whether another writer holds the lock of the log open as `log`: it is
// renaming the log then, which the open would keep it from.
bool IsFileLocked(HANDLE log);

// The values that GetLocaleInfoA gives for the user's locale, Windows-1252.
struct LocaleInfoStrings {
  std::string_view short_date{};      // LOCALE_SSHORTDATE, such as "dd.MM.yyyy"
  std::string_view date_separator{};  // LOCALE_SDATE, such as "."
  std::string_view time_separator{};  // LOCALE_STIME, such as ":"
  std::string_view time_clock{};      // LOCALE_ITIME: "0" a 12-hour clock, "1" 24 hours
  std::string_view hour_zero{};       // LOCALE_ITLZERO: "1" hours with a leading zero
  std::string_view am{};              // LOCALE_S1159
  std::string_view pm{};              // LOCALE_S2359
};

// "dd.MM.yyyy" with "." => "dd/mm/yyyy" with '.';  "M/d/yyyy" with "/" =>
// "m/d/yyyy" with '/';  "d' de 'MMMM" keeps " de " as quoted text.
FormatSettings FormatSettingsFromLocaleInfo(const LocaleInfoStrings& info);

}  // namespace rtl::win32
