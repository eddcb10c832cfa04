// The locale's strftime formats turned into format settings, checked by the
// texts they give for two moments: one with two-digit fields in the afternoon,
// one with one-digit fields in the morning.
#include <gtest/gtest.h>

#include <string>

#include "named_cases.h"
#include "posix_backend.h"
#include "protokoll/rtl/format_settings.h"

namespace {

using protokoll_test::PrintTo;

constexpr rtl::LocalDateTime kAfternoon{2026, 12, 22, 13, 5, 9, 0};
constexpr rtl::LocalDateTime kMorning{2026, 3, 2, 9, 5, 7, 0};

struct LocaleCase {
  const char* name;
  rtl::posix::LocaleTimeStrings strings;
  std::string afternoon_date, afternoon_time;
  std::string morning_date, morning_time;
};

class FormatSettingsFromLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(FormatSettingsFromLocale, GiveTheLocalesTexts) {
  const LocaleCase& c = GetParam();
  const rtl::FormatSettings settings = rtl::posix::FormatSettingsFromLocale(c.strings);
  EXPECT_EQ(rtl::DateText(kAfternoon, settings), c.afternoon_date);
  EXPECT_EQ(rtl::TimeText(kAfternoon, settings), c.afternoon_time);
  EXPECT_EQ(rtl::DateText(kMorning, settings), c.morning_date);
  EXPECT_EQ(rtl::TimeText(kMorning, settings), c.morning_time);
}

constexpr const char* kAmPm = "%I:%M:%S %p";

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatSettingsFromLocale,
    ::testing::Values(LocaleCase{"C",
                                 {"%m/%d/%y", "%H:%M:%S", kAmPm, "AM", "PM"},
                                 "12/22/26",
                                 "13:05:09",
                                 "03/02/26",
                                 "09:05:07"},
                      LocaleCase{"%D and %T expanded",
                                 {"%D", "%T", kAmPm, "AM", "PM"},
                                 "12/22/26",
                                 "13:05:09",
                                 "03/02/26",
                                 "09:05:07"},
                      LocaleCase{"%F expanded, '-' separator",
                                 {"%F", "%R:%S", "", "", ""},
                                 "2026-12-22",
                                 "13:05:09",
                                 "2026-03-02",
                                 "09:05:07"},
                      LocaleCase{"%r expanded: 12-hour clock",
                                 {"%m/%d/%Y", "%r", kAmPm, "AM", "PM"},
                                 "12/22/2026",
                                 "01:05:09 PM",
                                 "03/02/2026",
                                 "09:05:07 AM"},
                      LocaleCase{"%r takes the locale's 12-hour form",
                                 {"%d-%m-%Y", "%r", "%l.%M.%S %p", "a.m.", "p.m."},
                                 "22-12-2026",
                                 "1.05.09 p.m.",
                                 "02-03-2026",
                                 "9.05.07 a.m."},
                      LocaleCase{"German",
                                 {"%d.%m.%Y", "%T", "", "", ""},
                                 "22.12.2026",
                                 "13:05:09",
                                 "02.03.2026",
                                 "09:05:07"},
                      LocaleCase{"%k: 24-hour clock without leading zero",
                                 {"%d.%m.%y", "%k:%M:%S", "", "", ""},
                                 "22.12.26",
                                 "13:05:09",
                                 "02.03.26",
                                 "9:05:07"},
                      LocaleCase{"%l: 12-hour clock without leading zero, own designators",
                                 {"%e/%m/%y", "%l:%M:%S %p", kAmPm, "vorm.", "nachm."},
                                 "22/12/26",
                                 "1:05:09 nachm.",
                                 "2/03/26",
                                 "9:05:07 vorm."},
                      LocaleCase{"'-' flag drops the leading zero",
                                 {"%-d.%-m.%Y", "%-H:%M:%S", "", "", ""},
                                 "22.12.2026",
                                 "13:05:09",
                                 "2.3.2026",
                                 "9:05:07"},
                      LocaleCase{"'-' flag on a 12-hour clock",
                                 {"%-m/%-d/%y", "%-I:%M:%S %p", kAmPm, "AM", "PM"},
                                 "12/22/26",
                                 "1:05:09 PM",
                                 "3/2/26",
                                 "9:05:07 AM"},
                      LocaleCase{"O modifier keeps the field",
                                 {"%Od-%Om-%Oy", "%OH:%OM:%OS", "", "", ""},
                                 "22-12-26",
                                 "13:05:09",
                                 "02-03-26",
                                 "09:05:07"},
                      LocaleCase{"time zone and names left out",
                                 {"%d.%m.%Y", "%I:%M:%S %p %Z", kAmPm, "AM", "PM"},
                                 "22.12.2026",
                                 "01:05:09 PM",
                                 "02.03.2026",
                                 "09:05:07 AM"},
                      LocaleCase{"text around the fields stays",
                                 {"%Y. %m. %d.", "%H.%M.%S", "", "", ""},
                                 "2026. 12. 22.",
                                 "13.05.09",
                                 "2026. 03. 02.",
                                 "09.05.07"},
                      LocaleCase{"pattern letters in the text stay text",
                                 {"%d.%m.%Y dmy", "%T", "", "", ""},
                                 "22.12.2026 dmy",
                                 "13:05:09",
                                 "02.03.2026 dmy",
                                 "09:05:07"}));

}  // namespace
