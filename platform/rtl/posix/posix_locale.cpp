// The locale formats of the environment's LC_TIME, read with newlocale and
// nl_langinfo_l without touching the process's global locale.
#include "posix_backend.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

#include "protokoll/rtl/text.h"

namespace rtl::posix {
namespace {

// Expands the composite conversions into the simple ones.
std::string Expand(std::string_view format, std::string_view ampm_format, int depth = 0) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    char conversion = format[++i];
    // Flags and modifiers of glibc and POSIX (%Ey, %Od) change no field, but
    // '-' drops the leading zero ("%-d.%-m.%Y" gives 2.3.2026), so it stays.
    bool unpadded = false;
    while ((conversion == '-' || conversion == '_' || conversion == '0' || conversion == '^' ||
            conversion == '#' || conversion == 'E' || conversion == 'O') &&
           i + 1 < format.size()) {
      unpadded = unpadded || conversion == '-';
      conversion = format[++i];
    }
    switch (conversion) {
      case 'D':
        out += "%m/%d/%y";
        break;
      case 'F':
        out += "%Y-%m-%d";
        break;
      case 'T':
        out += "%H:%M:%S";
        break;
      case 'R':
        out += "%H:%M";
        break;
      case 'r':
        out += depth == 0 ? Expand(ampm_format, ampm_format, 1) : "%I:%M:%S %p";
        break;
      default:
        out += unpadded ? "%-" : "%";
        out += conversion;
    }
  }
  return out;
}

void ParseDate(std::string_view format, FormatSettings& settings) {
  std::string pattern;
  bool have_separator = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const bool unpadded = format[i + 1] == '-' && i + 2 < format.size();
      if (unpadded) ++i;
      switch (format[++i]) {
        case 'd':
          pattern += unpadded ? "d" : "dd";
          break;
        case 'e':
          pattern += "d";
          break;
        case 'm':
          pattern += unpadded ? "m" : "mm";
          break;
        case 'y':
        case 'C':
          pattern += "yy";
          break;
        case 'Y':
          pattern += "yyyy";
          break;
        case '%':
          pattern += '%';
          break;
        default:
          break;  // names and other fields have no place in the short date
      }
      continue;
    }
    const char c = format[i];
    const bool pattern_letter = (c | 0x20) == 'd' || (c | 0x20) == 'm' || (c | 0x20) == 'y';
    if (!have_separator && !pattern_letter && c != ' ' && c != '"') {
      settings.date_separator = c;
      have_separator = true;
    }
    if (have_separator && c == settings.date_separator) {
      pattern += '/';
    } else if (pattern_letter || c == '/' || c == '"') {
      pattern += '"';
      pattern += c == '"' ? '\'' : c;
      pattern += '"';
    } else {
      pattern += c;
    }
  }
  settings.short_date_format = pattern;
}

void ParseTime(std::string_view format, FormatSettings& settings) {
  bool have_hour = false, have_separator = false;
  settings.twelve_hour_clock = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const bool unpadded = format[i + 1] == '-' && i + 2 < format.size();
      if (unpadded) ++i;
      const char conversion = format[++i];
      if (!have_hour &&
          (conversion == 'H' || conversion == 'I' || conversion == 'k' || conversion == 'l')) {
        have_hour = true;
        settings.hour_leading_zero = !unpadded && (conversion == 'H' || conversion == 'I');
      }
      if (conversion == 'I' || conversion == 'l' || conversion == 'p' || conversion == 'P') {
        settings.twelve_hour_clock = true;
      }
    } else if (have_hour && !have_separator && format[i] != ' ') {
      settings.time_separator = format[i];
      have_separator = true;
    }
  }
}

}  // namespace

FormatSettings FormatSettingsFromLocale(const LocaleTimeStrings& strings) {
  FormatSettings settings;
  ParseDate(Expand(strings.date_format, strings.time_format_ampm), settings);
  ParseTime(Expand(strings.time_format, strings.time_format_ampm), settings);
  settings.am_designator = std::string(strings.am);
  settings.pm_designator = std::string(strings.pm);
  return settings;
}

}  // namespace rtl::posix

namespace rtl {

FormatSettings ReadLocaleFormatSettings() {
  // "" takes LC_ALL, LC_TIME or LANG from the environment, as setlocale would.
  locale_t locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", nullptr);
  if (locale == nullptr) locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", nullptr);
  if (locale == nullptr) return FormatSettings{};
  const bool utf8 = std::string_view(nl_langinfo_l(CODESET, locale)) == "UTF-8";
  auto text = [&](nl_item item) {
    const std::string_view raw = nl_langinfo_l(item, locale);
    return utf8 ? AnsiFromUtf8(raw) : std::string(raw);
  };
  const std::string date = text(D_FMT), time = text(T_FMT), ampm = text(T_FMT_AMPM);
  const std::string am = text(AM_STR), pm = text(PM_STR);
  freelocale(locale);
  return posix::FormatSettingsFromLocale({date, time, ampm, am, pm});
}

}  // namespace rtl
