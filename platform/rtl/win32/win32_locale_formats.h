// The Windows locale settings of the date and the time, turned into FormatSettings.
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
