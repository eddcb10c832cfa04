// The locale's short date and long time formats, and the texts made from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protokoll/rtl/clock.h"

namespace rtl {

struct FormatSettings {
  // The short date pattern: d and dd the day, m and mm the month, yy and yyyy
  // the year, '/' the date separator; text in double quotes and every other
  // character stand for themselves. "dd/mm/yyyy" with '.' gives 22.12.2026.
  std::string short_date_format = "mm/dd/yy";
  char date_separator = '/';
  // The long time format: hour, separator, minutes, separator, seconds, and on
  // a 12-hour clock a space and the morning or afternoon designator.
  bool hour_leading_zero = true;
  char time_separator = ':';
  bool twelve_hour_clock = false;
  std::string am_designator = "AM";
  std::string pm_designator = "PM";

  friend bool operator==(const FormatSettings&, const FormatSettings&) = default;
};

// The date in the short date format: "22.12.26".
std::string DateText(const LocalDateTime& when, const FormatSettings& settings);
// The time of day in the long time format: "01:27:18", "1:27:18 AM".
std::string TimeText(const LocalDateTime& when, const FormatSettings& settings);

// The formats of the user's locale, as the operating system gives them now.
FormatSettings ReadLocaleFormatSettings();

// The formats in use. Read from the locale when first asked for, and again by
// ReloadFormatSettings; tests fix them with SetFormatSettings.
const FormatSettings& CurrentFormatSettings();
void ReloadFormatSettings();
void SetFormatSettings(const FormatSettings& settings);
// Changes with every SetFormatSettings and ReloadFormatSettings: texts made
// from the formats in use stay good while it is the same.
std::uint64_t FormatSettingsVersion();

}  // namespace rtl
