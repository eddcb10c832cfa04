#include "protokoll/rtl/format_settings.h"

namespace rtl {
namespace {

void AppendNumber(std::string& out, int value, int min_digits) {
  // Days, months, hours, minutes, seconds and two-digit years, on every entry.
  if (value >= 0 && value < 100 && min_digits <= 2) {
    if (value >= 10 || min_digits == 2) out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
    return;
  }
  char digits[12];
  int n = 0;
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  for (int i = n; i < min_digits; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

// Length of the run of `c` starting at `pos`.
std::size_t RunLength(std::string_view s, std::size_t pos, char c) {
  std::size_t end = pos;
  while (end < s.size() && (s[end] | 0x20) == c) ++end;
  return end - pos;
}

struct Current {
  FormatSettings settings;
  bool loaded = false;
  std::uint64_t version = 0;
};

Current& TheCurrent() {
  static Current current;
  return current;
}

}  // namespace

// "dd/mm/yyyy" with '.' on 2026-12-22 gives "22.12.2026"; "d/m/yy" gives "22.12.26".
std::string DateText(const LocalDateTime& when, const FormatSettings& settings) {
  const std::string_view pattern = settings.short_date_format;
  std::string out;
  out.reserve(pattern.size() + 2);
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const char lower = static_cast<char>(c | 0x20);
    if (lower == 'd' || lower == 'm' || lower == 'y') {
      const std::size_t run = RunLength(pattern, i, lower);
      if (lower == 'd') AppendNumber(out, when.day, run >= 2 ? 2 : 1);
      if (lower == 'm') AppendNumber(out, when.month, run >= 2 ? 2 : 1);
      if (lower == 'y') {
        if (run <= 2)
          AppendNumber(out, when.year % 100, 2);
        else
          AppendNumber(out, when.year, 4);
      }
      i += run;
    } else if (c == '/') {
      out += settings.date_separator;
      ++i;
    } else if (c == '"') {
      const std::size_t close = pattern.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
      out.append(pattern.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// 13:05:09 gives "13:05:09"; on a 12-hour clock without leading zero "1:05:09 PM".
std::string TimeText(const LocalDateTime& when, const FormatSettings& settings) {
  int hour = when.hour;
  if (settings.twelve_hour_clock) {
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  std::string out;  // "01:27:18" and "1:27:18 AM" fit without an allocation
  AppendNumber(out, hour, settings.hour_leading_zero ? 2 : 1);
  out += settings.time_separator;
  AppendNumber(out, when.minute, 2);
  out += settings.time_separator;
  AppendNumber(out, when.second, 2);
  if (settings.twelve_hour_clock) {
    out += ' ';
    out += when.hour < 12 ? settings.am_designator : settings.pm_designator;
  }
  return out;
}

const FormatSettings& CurrentFormatSettings() {
  Current& current = TheCurrent();
  if (!current.loaded) ReloadFormatSettings();
  return current.settings;
}

void ReloadFormatSettings() {
  SetFormatSettings(ReadLocaleFormatSettings());
}

void SetFormatSettings(const FormatSettings& settings) {
  TheCurrent().settings = settings;
  TheCurrent().loaded = true;
  ++TheCurrent().version;
}

std::uint64_t FormatSettingsVersion() {
  CurrentFormatSettings();  // loaded first, so that loading changes nothing later
  return TheCurrent().version;
}

}  // namespace rtl
