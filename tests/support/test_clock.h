// A clock and formats that the tests fix, installed through the run-time
// layer's seams for one scope and restored afterwards.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "protokoll/rtl/clock.h"
#include "protokoll/rtl/format_settings.h"

namespace protokoll_test {

// Answers its readings in turn and then keeps answering the last one.
class FakeClock final : public rtl::Clock {
 public:
  explicit FakeClock(rtl::LocalDateTime reading) : readings_{reading} {}
  explicit FakeClock(std::vector<rtl::LocalDateTime> readings) : readings_(std::move(readings)) {}

  rtl::LocalDateTime Now() override {
    const std::size_t index = reads_ < readings_.size() ? reads_ : readings_.size() - 1;
    ++reads_;
    return readings_[index];
  }
  // How often the clock has been read.
  std::size_t Reads() const { return reads_; }

 private:
  std::vector<rtl::LocalDateTime> readings_;
  std::size_t reads_ = 0;
};

class ScopedClock {
 public:
  explicit ScopedClock(rtl::Clock* clock) : before_(rtl::SetClock(clock)) {}
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
  ~ScopedClock() { rtl::SetClock(before_); }

 private:
  rtl::Clock* before_;
};

class ScopedFormatSettings {
 public:
  explicit ScopedFormatSettings(const rtl::FormatSettings& settings)
      : before_(rtl::CurrentFormatSettings()) {
    rtl::SetFormatSettings(settings);
  }
  ScopedFormatSettings(const ScopedFormatSettings&) = delete;
  ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;
  ~ScopedFormatSettings() { rtl::SetFormatSettings(before_); }

 private:
  rtl::FormatSettings before_;
};

// The German formats: 24.12.26 and 18:30:05, eight characters each.
inline rtl::FormatSettings GermanFormats() {
  rtl::FormatSettings settings;
  settings.short_date_format = "dd/mm/yy";
  settings.date_separator = '.';
  settings.hour_leading_zero = true;
  settings.time_separator = ':';
  settings.twelve_hour_clock = false;
  return settings;
}

}  // namespace protokoll_test
