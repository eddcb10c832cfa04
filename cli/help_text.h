// The text that --help prints, in Windows-1252.
#pragma once

#include <string>

namespace protokoll_cli {

// Made when asked for: a run that writes entries builds none of it.
std::string HelpText();

// "1 to 12": the bounds of a property as --help and the usage errors say them.
template <typename Bound>
std::string Bounds(Bound least, Bound most) {
  return std::to_string(least) + " to " + std::to_string(most);
}

}  // namespace protokoll_cli
