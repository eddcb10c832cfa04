// The system's few facts: the clock, the version query and the resources.
#include <sys/utsname.h>
#include <time.h>

#include <cstdlib>

#include "../common/linked_resources.h"
#include "protokoll/rtl/clock.h"
#include "protokoll/rtl/version.h"

namespace rtl {
namespace {

// A reading's second as local time, converted once per second and thread: the
// conversion (localtime_r) is most of what a reading costs. The zone in use
// is part of the key, so a zone that tzset takes in counts at once, as it
// does for localtime_r itself, which looks at TZ only through tzset.
struct LocalSecond {
  time_t second = -1;
  long zone_offset = 0;
  int daylight_saving = 0;
  const char* zone_names[2] = {nullptr, nullptr};
  tm local{};

  bool Holds(time_t now) const {
    return second == now && zone_offset == timezone && daylight_saving == daylight &&
           zone_names[0] == tzname[0] && zone_names[1] == tzname[1];
  }
};

class PosixClock final : public Clock {
 public:
  LocalDateTime Now() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    thread_local LocalSecond last;
    if (!last.Holds(now.tv_sec)) {
      localtime_r(&now.tv_sec, &last.local);
      // Read after the conversion, which sets up the zone on its first call.
      last = {now.tv_sec, timezone, daylight, {tzname[0], tzname[1]}, last.local};
    }
    const tm& local = last.local;
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
  }
};

}  // namespace

// Constant-initialized: every entry asks for it, and no guard stands in the way.
static constinit PosixClock system_clock;

Clock& SystemClock() {
  return system_clock;
}

// The kernel's release from uname, major number in the low byte and minor
// number in the next, as GetVersion has them.
std::uint32_t GetVersion() {
  static const std::uint32_t version = [] {
    utsname name{};
    if (uname(&name) != 0) return std::uint32_t{0};
    char* rest = nullptr;
    const unsigned long major = std::strtoul(name.release, &rest, 10);
    const unsigned long minor = *rest == '.' ? std::strtoul(rest + 1, nullptr, 10) : 0;
    return static_cast<std::uint32_t>((major & 0xFF) | ((minor & 0xFF) << 8));
  }();
  return version;
}

// The program holds its resources in linked tables only.
std::optional<std::string_view> FindResource(std::string_view name, ResourceType type) {
  return FindLinkedResource(name, type);
}

}  // namespace rtl
