// The date and time texts under the user's locale, as Wine takes it from LANG.
// CTest runs this program once under German and once under US settings, and
// tells it which through PROTOKOLL_TEST_LOCALE ("de-DE" or "en-US").
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "protokoll/rtl/format_settings.h"

namespace {

struct Expected {
  const char* locale;
  LCID lcid;
  const char* date;  // 2026-12-22
  const char* time;  // 01:27:18
};

constexpr Expected kLocales[] = {
    {"de-DE", 0x0407, "22.12.2026", "01:27:18"},
    {"en-US", 0x0409, "12/22/2026", "1:27:18 AM"},
};

const Expected* LocaleUnderTest() {
  const char* wanted = std::getenv("PROTOKOLL_TEST_LOCALE");
  for (const Expected& expected : kLocales) {
    if (wanted != nullptr && std::string(wanted) == expected.locale) return &expected;
  }
  return nullptr;
}

SYSTEMTIME AsSystemTime(const rtl::LocalDateTime& when) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(when.year);
  time.wMonth = static_cast<WORD>(when.month);
  time.wDay = static_cast<WORD>(when.day);
  time.wHour = static_cast<WORD>(when.hour);
  time.wMinute = static_cast<WORD>(when.minute);
  time.wSecond = static_cast<WORD>(when.second);
  return time;
}

// The system's own formatting, in the user's short date and long time formats.
std::string SystemDateText(const rtl::LocalDateTime& when) {
  const SYSTEMTIME time = AsSystemTime(when);
  char buffer[80];
  const int length =
      ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length - 1)) : "";
}

std::string SystemTimeText(const rtl::LocalDateTime& when) {
  const SYSTEMTIME time = AsSystemTime(when);
  char buffer[80];
  const int length =
      ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length - 1)) : "";
}

class UserLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    expected_ = LocaleUnderTest();
    ASSERT_NE(expected_, nullptr) << "PROTOKOLL_TEST_LOCALE names no locale of this test";
    ASSERT_EQ(::GetUserDefaultLCID(), expected_->lcid)
        << "the system did not take the locale " << expected_->locale << " from LANG";
  }

  const Expected* expected_ = nullptr;
};

TEST_F(UserLocale, GivesTheLocalesDateAndTimeTexts) {
  rtl::ReloadFormatSettings();
  const rtl::FormatSettings& settings = rtl::CurrentFormatSettings();
  const rtl::LocalDateTime when{2026, 12, 22, 1, 27, 18};
  EXPECT_EQ(rtl::DateText(when, settings), expected_->date);
  EXPECT_EQ(rtl::TimeText(when, settings), expected_->time);
}

TEST_F(UserLocale, TextsMatchTheSystemsOwnFormatting) {
  const rtl::FormatSettings settings = rtl::ReadLocaleFormatSettings();
  const rtl::LocalDateTime moments[] = {{2026, 1, 5, 0, 0, 0},
                                        {2026, 3, 5, 9, 7, 3},
                                        {1999, 12, 31, 12, 59, 59},
                                        {2000, 10, 10, 23, 30, 0}};
  for (const rtl::LocalDateTime& when : moments) {
    SCOPED_TRACE(SystemDateText(when) + " " + SystemTimeText(when));
    EXPECT_EQ(rtl::DateText(when, settings), SystemDateText(when));
    EXPECT_EQ(rtl::TimeText(when, settings), SystemTimeText(when));
  }
}

}  // namespace
