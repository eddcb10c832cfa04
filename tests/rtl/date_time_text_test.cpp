// Date and time texts made from fixed format settings.
#include <gtest/gtest.h>

#include <string>

#include "named_cases.h"
#include "protokoll/rtl/format_settings.h"

namespace {

using protokoll_test::PrintTo;

using rtl::FormatSettings;
using rtl::LocalDateTime;

FormatSettings DateFormat(std::string pattern, char separator) {
  FormatSettings settings;
  settings.short_date_format = std::move(pattern);
  settings.date_separator = separator;
  return settings;
}

FormatSettings TimeFormat(bool twelve_hour_clock, bool leading_zero, char separator = ':',
                          std::string am = "AM", std::string pm = "PM") {
  FormatSettings settings;
  settings.twelve_hour_clock = twelve_hour_clock;
  settings.hour_leading_zero = leading_zero;
  settings.time_separator = separator;
  settings.am_designator = std::move(am);
  settings.pm_designator = std::move(pm);
  return settings;
}

LocalDateTime Date(int year, int month, int day) {
  return {year, month, day, 12, 0, 0, 0};
}
LocalDateTime Time(int hour, int minute, int second) {
  return {2026, 12, 22, hour, minute, second, 0};
}

struct TextCase {
  const char* name;
  FormatSettings settings;
  LocalDateTime when;
  std::string text;
};

class DateText : public ::testing::TestWithParam<TextCase> {};
class TimeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DateText, FollowsTheShortDatePattern) {
  EXPECT_EQ(rtl::DateText(GetParam().when, GetParam().settings), GetParam().text);
}

TEST_P(TimeText, FollowsTheLongTimeFormat) {
  EXPECT_EQ(rtl::TimeText(GetParam().when, GetParam().settings), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DateText,
    ::testing::Values(
        TextCase{"German", DateFormat("dd/mm/yyyy", '.'), Date(2026, 12, 22), "22.12.2026"},
        TextCase{"German, small numbers", DateFormat("dd/mm/yyyy", '.'), Date(2005, 3, 2),
                 "02.03.2005"},
        TextCase{"no leading zeros", DateFormat("d/m/yy", '.'), Date(2005, 3, 2), "2.3.05"},
        TextCase{"two-digit days keep them", DateFormat("d/m/yy", '.'), Date(2026, 12, 22),
                 "22.12.26"},
        TextCase{"yy of a year 00", DateFormat("mm/dd/yy", '/'), Date(2000, 1, 1), "01/01/00"},
        TextCase{"yy of a year 09", DateFormat("mm/dd/yy", '/'), Date(2009, 7, 4), "07/04/09"},
        TextCase{"yyyy", DateFormat("yyyy/mm/dd", '-'), Date(2026, 12, 22), "2026-12-22"},
        TextCase{"letters in capitals", DateFormat("DD/MM/YYYY", '.'), Date(2026, 1, 5),
                 "05.01.2026"},
        TextCase{"only '/' is the separator", DateFormat("yyyy-mm-dd", '.'), Date(2026, 1, 5),
                 "2026-01-05"},
        TextCase{"quoted text stays", DateFormat("dd/mm/yyyy\" dmy\"", '.'), Date(2026, 1, 5),
                 "05.01.2026 dmy"}));

INSTANTIATE_TEST_SUITE_P(
    TwelveHourClock, TimeText,
    ::testing::Values(
        TextCase{"midnight", TimeFormat(true, true), Time(0, 5, 9), "12:05:09 AM"},
        TextCase{"one in the morning", TimeFormat(true, true), Time(1, 5, 9), "01:05:09 AM"},
        TextCase{"last second of the morning", TimeFormat(true, true), Time(11, 59, 59),
                 "11:59:59 AM"},
        TextCase{"noon", TimeFormat(true, true), Time(12, 0, 0), "12:00:00 PM"},
        TextCase{"one in the afternoon", TimeFormat(true, true), Time(13, 5, 9), "01:05:09 PM"},
        TextCase{"last second of the day", TimeFormat(true, true), Time(23, 59, 59), "11:59:59 PM"},
        TextCase{"midnight, no leading zero", TimeFormat(true, false), Time(0, 5, 9),
                 "12:05:09 AM"},
        TextCase{"morning, no leading zero", TimeFormat(true, false), Time(9, 5, 9), "9:05:09 AM"},
        TextCase{"noon, no leading zero", TimeFormat(true, false), Time(12, 5, 9), "12:05:09 PM"},
        TextCase{"evening, no leading zero", TimeFormat(true, false), Time(21, 5, 9), "9:05:09 PM"},
        TextCase{"own designators and separator", TimeFormat(true, false, '.', "vorm.", "nachm."),
                 Time(14, 30, 0), "2.30.00 nachm."}));

INSTANTIATE_TEST_SUITE_P(
    TwentyFourHourClock, TimeText,
    ::testing::Values(
        TextCase{"midnight", TimeFormat(false, true), Time(0, 5, 9), "00:05:09"},
        TextCase{"morning", TimeFormat(false, true), Time(9, 5, 9), "09:05:09"},
        TextCase{"evening", TimeFormat(false, true), Time(23, 59, 59), "23:59:59"},
        TextCase{"midnight, no leading zero", TimeFormat(false, false), Time(0, 0, 0), "0:00:00"},
        TextCase{"morning, no leading zero", TimeFormat(false, false), Time(9, 5, 9), "9:05:09"},
        TextCase{"afternoon, no leading zero", TimeFormat(false, false), Time(13, 5, 9),
                 "13:05:09"},
        TextCase{"own separator", TimeFormat(false, true, '.'), Time(8, 7, 6), "08.07.06"}));

}  // namespace
