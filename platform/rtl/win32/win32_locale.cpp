// The locale formats: GetLocaleInfoA for the user's default locale.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "win32_backend.h"

namespace rtl {
namespace {

std::string LocaleInfo(LCTYPE type) {
  char buffer[128];
  const int length = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer);
  // The length counts the terminating NUL; 0 means the system has no value.
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length - 1)) : std::string();
}

}  // namespace

FormatSettings ReadLocaleFormatSettings() {
  const std::string short_date = LocaleInfo(LOCALE_SSHORTDATE);
  const std::string date_separator = LocaleInfo(LOCALE_SDATE);
  const std::string time_separator = LocaleInfo(LOCALE_STIME);
  const std::string time_clock = LocaleInfo(LOCALE_ITIME);
  const std::string hour_zero = LocaleInfo(LOCALE_ITLZERO);
  const std::string am = LocaleInfo(LOCALE_S1159);
  const std::string pm = LocaleInfo(LOCALE_S2359);
  return win32::FormatSettingsFromLocaleInfo(
      {short_date, date_separator, time_separator, time_clock, hour_zero, am, pm});
}

}  // namespace rtl
