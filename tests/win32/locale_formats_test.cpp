// The Windows locale settings turned into the date and time texts: each row a
// short date picture or a set of time settings and the text it gives.
#include <gtest/gtest.h>

#include "protokoll/rtl/format_settings.h"
#include "win32_backend.h"

namespace {

using rtl::win32::FormatSettingsFromLocaleInfo;
using rtl::win32::LocaleInfoStrings;

constexpr rtl::LocalDateTime kMarchFifth{2026, 3, 5, 1, 27, 18};
constexpr rtl::LocalDateTime kAfternoon{2026, 12, 22, 13, 5, 9};

struct DateCase {
  const char* picture;
  const char* separator;
  const char* expected;  // for 2026-03-05
};

TEST(WindowsShortDate, GivesTheTextThePictureDescribes) {
  const DateCase cases[] = {
      {"dd.MM.yyyy", ".", "05.03.2026"},
      {"d.M.yyyy", ".", "5.3.2026"},
      {"M/d/yyyy", "/", "3/5/2026"},
      {"yyyy-MM-dd", "-", "2026-03-05"},
      {"dd/MM/yy", "/", "05/03/26"},
      {"d/M/y", "/", "5/3/26"},
      // A '/' that is not the separator stands for itself.
      {"dd/MM/yyyy", ".", "05/03/2026"},
      // Quoted text, letters of the pattern among them, and quotes in it.
      {"'day 'd' of month 'M", "/", "day 5 of month 3"},
      {"dd''MM", ".", "05'03"},
      {"'it''s' d.M.", ".", "it's 5.3."},
      // Names have no place in the short date: digits stand in.
      {"ddd dd.MMM", ".", "05 05.03"},
      // The era goes.
      {"gg yyyy.MM.dd", ".", " 2026.03.05"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.picture);
    const rtl::FormatSettings settings =
        FormatSettingsFromLocaleInfo({.short_date = c.picture, .date_separator = c.separator});
    EXPECT_EQ(rtl::DateText(kMarchFifth, settings), c.expected);
  }
}

TEST(WindowsShortDate, TheSeparatorSettingAppliesWhereThePictureHasIt) {
  rtl::FormatSettings settings =
      FormatSettingsFromLocaleInfo({.short_date = "dd.MM.yyyy", .date_separator = "."});
  EXPECT_EQ(settings.date_separator, '.');
  settings.date_separator = '-';
  EXPECT_EQ(rtl::DateText(kMarchFifth, settings), "05-03-2026");
}

struct TimeCase {
  LocaleInfoStrings info;
  const char* morning;    // 01:27:18
  const char* afternoon;  // 13:05:09
};

TEST(WindowsLongTime, IsMadeUpOfTheClockSeparatorLeadingZeroAndDesignators) {
  const TimeCase cases[] = {
      {{.time_separator = ":", .time_clock = "1", .hour_zero = "1"}, "01:27:18", "13:05:09"},
      {{.time_separator = ":", .time_clock = "1", .hour_zero = "0"}, "1:27:18", "13:05:09"},
      {{.time_separator = ":", .time_clock = "0", .hour_zero = "0", .am = "AM", .pm = "PM"},
       "1:27:18 AM",
       "1:05:09 PM"},
      {{.time_separator = ".", .time_clock = "0", .hour_zero = "1", .am = "vorm.", .pm = "nachm."},
       "01.27.18 vorm.",
       "01.05.09 nachm."},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.morning);
    const rtl::FormatSettings settings = FormatSettingsFromLocaleInfo(c.info);
    EXPECT_EQ(rtl::TimeText(kMarchFifth, settings), c.morning);
    EXPECT_EQ(rtl::TimeText(kAfternoon, settings), c.afternoon);
  }
}

TEST(WindowsLongTime, MidnightAndNoonOnATwelveHourClockAreTwelve) {
  const rtl::FormatSettings settings = FormatSettingsFromLocaleInfo(
      {.time_separator = ":", .time_clock = "0", .hour_zero = "0", .am = "AM", .pm = "PM"});
  EXPECT_EQ(rtl::TimeText({2026, 1, 1, 0, 0, 1}, settings), "12:00:01 AM");
  EXPECT_EQ(rtl::TimeText({2026, 1, 1, 12, 0, 1}, settings), "12:00:01 PM");
}

}  // namespace
