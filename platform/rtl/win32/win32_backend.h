// Win32 back end of the run-time layer, for 32-bit Windows.
//
// Implements:
// - [x] the file system table (win32_file_system.cpp): CreateFileA,
//       SetFilePointerEx, WriteFile, SetEndOfFile, CloseHandle, DeleteFileA,
//       MoveFileExA and LockFileEx. Names go to the system unchanged
//       (C:\PROTOKOL.TXT is the root of drive C:); results are the
//       GetLastError codes, unchanged
// - [x] sharing: every open lets others read the file and nothing else, so
//       while the log is open no other program can write, rename or delete it
//       (which is why HasName needs no system call), and a program that holds
//       it open for writing makes our open fail with 32 (sharing violation)
// - [x] one open measures the log: the move to its end gives its size
// - [x] new files (docs/writers.md): created under the log's name with
//       CREATE_NEW and the delete disposition set at once, which no other
//       writer can open; Publish clears the disposition, and a file that its
//       writer did not live to publish goes with its handle: a kill never
//       leaves a headerless log
// - [x] one lock per log, for every spelling of its name (an 8.3 name, a
//       \\?\ prefix, a second drive letter, a UNC path), between sessions and
//       between machines on a share: LockFileEx on the first byte of the log's
//       lock file, which the system releases when the holder ends, and which
//       its holder deletes on the way out
// - [x] bounded waits: the lock is polled for kLockWait at most, then 33; a
//       pipe as the log is refused at its open (5); a device such as NUL
//       measures 0 and takes entries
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
// - [ ] a lock that never shows in the folder: while a writer holds it, its
//       lock file (LockFileName) is there, hidden and empty; one whose holder
//       was killed stays until the next writer takes the lock
// - [ ] writers that wait for each other at the log itself: one that finds
//       the log open in another is told a code, as its sharing has it
// - [ ] a window that answers while its writer waits for the lock: the wait
//       (kLockWait at most) is on the thread that assigned the entry
// - [ ] names longer than MAX_PATH without the \\?\ prefix: the system's own
//       limit for the ANSI calls
//
// The lock file. Its byte is locked, not a name: so it is one lock for every
// spelling that reaches the file, where a mutex or any other object named
// after the text of the log's name would give one lock per spelling, one per
// session ("Local\") and none between machines. It lies in the log's folder,
// which every writer of the log reaches under its own spelling, and is named
// after the log's long name, which the folder lists once, however it is
// spelled. "~" first and ".lock" last, so that neither "PROTOKOL.*" nor
// "*.TXT", which would sweep up the log and its backup, takes it along, and
// so that it reads as the lock file beside a document that Windows users
// know. It holds no data. Its holder deletes it before it unlocks it; a
// writer that then gets the lock of the deleted file finds that the name no
// longer leads to it (StillNamed) and tries again on the file that takes its
// place, so that two writers never hold the locks of two files of one name.
#pragma once

#include <string_view>

#include "protokoll/rtl/format_settings.h"

namespace rtl::win32 {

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
