// The POSIX locale's date and time formats, turned into FormatSettings.
#pragma once

#include <string_view>

#include "rtl/format_settings.h"

namespace rtl::posix {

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
