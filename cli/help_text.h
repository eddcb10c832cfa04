// The text that --help prints, in Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace protokoll_cli {

extern const std::string_view kHelpText;

// "1 to 12": the bounds of a property as --help and the usage errors say them.
template <typename Bound>
std::string Bounds(Bound least, Bound most) {
  return std::to_string(least) + " to " + std::to_string(most);
}

}  // namespace protokoll_cli
