// Which characters an entry text keeps.
#pragma once

namespace protokoll {

// Only the characters from 0x20 to 0x80: a text assigned to the component
// loses every other one before it is cut to Linelength.
constexpr bool IsKeptInEntry(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 0x20 && code <= 0x80;
}

}  // namespace protokoll
