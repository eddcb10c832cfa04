// The system clock: the current local date and time.
#pragma once

namespace rtl {

struct LocalDateTime {
  int year = 1970;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // One reading of the clock, in local time.
  virtual LocalDateTime Now() = 0;
};

// The operating system's clock.
Clock& SystemClock();
// The clock in use: the system's unless a test installed another.
Clock& CurrentClock();
// Installs `clock` (nullptr: the system's) and returns the one before.
Clock* SetClock(Clock* clock);

}  // namespace rtl
