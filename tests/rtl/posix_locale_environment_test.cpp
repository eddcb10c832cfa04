// The formats read from the installed locales that the environment names.
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "protokoll/rtl/format_settings.h"

namespace {

constexpr rtl::LocalDateTime kAfternoon{2026, 12, 22, 13, 5, 9, 0};
constexpr rtl::LocalDateTime kMidnight{2026, 12, 22, 0, 5, 9, 0};

// Sets (nullptr: removes) an environment variable for one scope and puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* before = getenv(name)) before_ = before;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    if (before_)
      setenv(name_, before_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

bool Installed(const char* locale_name) {
  const locale_t locale = newlocale(LC_TIME_MASK, locale_name, nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

struct LocaleCase {
  const char* locale;
  std::string date, time, midnight;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
  *out << c.locale;
}

class LocaleEnvironment : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleEnvironment, LcAllChoosesTheDateAndTimeTexts) {
  const LocaleCase& c = GetParam();
  if (!Installed(c.locale)) {
    GTEST_SKIP() << c.locale << " is not installed; scripts/install-deps.sh test generates it";
  }
  const ScopedEnvironment lc_all("LC_ALL", c.locale);
  const rtl::FormatSettings settings = rtl::ReadLocaleFormatSettings();
  EXPECT_EQ(rtl::DateText(kAfternoon, settings), c.date);
  EXPECT_EQ(rtl::TimeText(kAfternoon, settings), c.time);
  EXPECT_EQ(rtl::TimeText(kMidnight, settings), c.midnight);
}

INSTANTIATE_TEST_SUITE_P(
    Installed, LocaleEnvironment,
    ::testing::Values(LocaleCase{"C", "12/22/26", "13:05:09", "00:05:09"},
                      LocaleCase{"en_US.UTF-8", "12/22/2026", "01:05:09 PM", "12:05:09 AM"},
                      LocaleCase{"de_DE.UTF-8", "22.12.2026", "13:05:09", "00:05:09"}));

TEST(LocaleEnvironmentFallback, AnUnknownLocaleGivesTheFormatsOfC) {
  ASSERT_FALSE(Installed("xx_YY.UTF-8"));
  const ScopedEnvironment lc_all("LC_ALL", "xx_YY.UTF-8");
  const rtl::FormatSettings settings = rtl::ReadLocaleFormatSettings();
  EXPECT_EQ(rtl::DateText(kAfternoon, settings), "12/22/26");
  EXPECT_EQ(rtl::TimeText(kAfternoon, settings), "13:05:09");
}

TEST(LocaleEnvironmentFallback, LcTimeCountsWhenLcAllIsUnset) {
  if (!Installed("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  const ScopedEnvironment lc_all("LC_ALL", nullptr);
  const ScopedEnvironment lc_time("LC_TIME", "de_DE.UTF-8");
  EXPECT_EQ(rtl::DateText(kAfternoon, rtl::ReadLocaleFormatSettings()), "22.12.2026");
}

TEST(CurrentFormatSettings, ReloadReadsTheLocaleAgain) {
  if (!Installed("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  {
    const ScopedEnvironment lc_all("LC_ALL", "C");
    rtl::ReloadFormatSettings();
    EXPECT_EQ(rtl::DateText(kAfternoon, rtl::CurrentFormatSettings()), "12/22/26");
  }
  const ScopedEnvironment lc_all("LC_ALL", "de_DE.UTF-8");
  EXPECT_EQ(rtl::DateText(kAfternoon, rtl::CurrentFormatSettings()), "12/22/26")
      << "the formats in use change only when read again";
  rtl::ReloadFormatSettings();
  EXPECT_EQ(rtl::DateText(kAfternoon, rtl::CurrentFormatSettings()), "22.12.2026");
}

TEST(CurrentFormatSettings, SetFormatSettingsFixesThem) {
  rtl::FormatSettings fixed;
  fixed.short_date_format = "yyyy/mm/dd";
  fixed.date_separator = '-';
  rtl::SetFormatSettings(fixed);
  EXPECT_EQ(rtl::CurrentFormatSettings(), fixed);
  EXPECT_EQ(rtl::DateText(kAfternoon, rtl::CurrentFormatSettings()), "2026-12-22");
}

}  // namespace
