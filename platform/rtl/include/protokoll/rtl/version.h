// The operating system's version, as Windows' GetVersion reports it: the major
// version number in the low byte, the minor one in the next.
#pragma once

#include <cstdint>

namespace rtl {

std::uint32_t GetVersion();

}  // namespace rtl
