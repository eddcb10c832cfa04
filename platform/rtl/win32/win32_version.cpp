// Win32 back end of the version query: the system's own GetVersion.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "rtl/version.h"

namespace rtl {

std::uint32_t GetVersion() {
  return static_cast<std::uint32_t>(::GetVersion());
}

}  // namespace rtl
