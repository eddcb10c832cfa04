// Win32 back end of the run-time layer, for 32-bit Windows.
//
// Implements:
// - the file system table (win32_file_system.cpp) with CreateFileA,
//   GetFileSizeEx, WriteFile, SetEndOfFile, CloseHandle, DeleteFileA, MoveFileA
//   and named mutexes. Names go to the system unchanged (C:\PROTOKOL.TXT is the
//   root of drive C:); results are the GetLastError codes, unchanged.
// - sharing: every open allows others to read the file and nothing else, so
//   while the log is open no other program can write it, and a program that
//   holds it open for writing makes our open fail with 32 (sharing violation).
// - several writers on one file: a created file is under its name at once, but
//   no other writer can open it; closed unpublished, it is deleted through its
//   handle before anyone can. The lock of a file is a mutex named after its
//   full path. MoveFileA moves a file to another volume by itself.
// - the locale formats: GetLocaleInfoA for the user's default locale, read at
//   start-up and again on ReloadFormatSettings, which the class library calls
//   when the system announces changed settings (WM_WININICHANGE)
//   (win32_locale.cpp, win32_locale_formats.cpp).
// - the clock (GetLocalTime), the version query (GetVersion) and the
//   resources: the program's resource section, then the tables registered at
//   run time (win32_system.cpp).
//
// Lacks: nothing of the layer. An append open seeks to the end once, which is
// enough as no other writer can hold the file meanwhile.
#pragma once

#include <string_view>

#include "rtl/format_settings.h"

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
