// Win32 back end of the clock: GetLocalTime.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "rtl/clock.h"

namespace rtl {
namespace {

class Win32Clock final : public Clock {
 public:
  LocalDateTime Now() override {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
  }
};

}  // namespace

Clock& SystemClock() {
  static Win32Clock clock;
  return clock;
}

}  // namespace rtl
