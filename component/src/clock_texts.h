// The date and the time of a clock reading as an entry line writes them, made
// once per day and once per second of the readings, for as long as the
// formats in use stay the same: every line still takes readings of its own,
// and its texts are those of its readings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protokoll/rtl/clock.h"
#include "protokoll/rtl/format_settings.h"

namespace protokoll {

class ClockTexts {
 public:
  // Good until the next call of the same kind.
  std::string_view Date(const rtl::LocalDateTime& when);
  std::string_view Time(const rtl::LocalDateTime& when);

 private:
  struct Made {
    int key[3] = {-1, -1, -1};
    std::uint64_t version = ~std::uint64_t{0};
    std::string text;
  };

  Made date_, time_;
};

}  // namespace protokoll
