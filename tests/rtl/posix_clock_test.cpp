// The system clock's local time, which it converts once per second: a time
// zone that the program takes in with tzset counts from the next reading on.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include "protokoll/rtl/clock.h"

namespace {

class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* before = ::getenv("TZ")) before_ = before;
    Set(zone);
  }
  ~TimeZone() {
    if (before_) {
      Set(before_->c_str());
    } else {
      ::unsetenv("TZ");
      ::tzset();
    }
  }
  static void Set(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }

 private:
  std::optional<std::string> before_;
};

TEST(SystemClock, AZoneTakenInByTzsetCountsAtTheNextReading) {
  const TimeZone utc("UTC0");
  const rtl::LocalDateTime in_utc = rtl::SystemClock().Now();
  TimeZone::Set("JST-9");  // nine hours ahead, no summer time
  const rtl::LocalDateTime in_tokyo = rtl::SystemClock().Now();
  TimeZone::Set("UTC0");
  const rtl::LocalDateTime in_utc_again = rtl::SystemClock().Now();

  EXPECT_EQ(in_tokyo.hour, (in_utc.hour + 9) % 24);
  EXPECT_EQ(in_utc_again.hour, in_utc.hour);
  EXPECT_EQ(in_tokyo.minute, in_utc.minute);
}

}  // namespace
