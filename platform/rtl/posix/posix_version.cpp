// POSIX back end of the version query: the kernel's release from uname, major
// number in the low byte and minor number in the next, as GetVersion has them.
#include <sys/utsname.h>

#include <cstdlib>

#include "rtl/version.h"

namespace rtl {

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

}  // namespace rtl
