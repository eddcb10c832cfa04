// Conversions between the system's Windows-1252 text and UTF-8, used where text
// crosses into a toolkit or a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

std::string Utf8FromAnsi(std::string_view ansi);
// A character that Windows-1252 lacks, or a malformed sequence, becomes '?'.
std::string AnsiFromUtf8(std::string_view utf8);

// The character that the UTF-8 sequence at the start of `utf8` (not empty)
// encodes, and the sequence's length: kMalformed and 1 for a byte that starts
// no well-formed sequence (overlong forms included).
inline constexpr char32_t kMalformed = 0xFFFFFFFF;
struct Utf8Character {
  char32_t code_point;
  std::size_t length;
};
Utf8Character FirstUtf8Character(std::string_view utf8);
// Windows-1252's byte for a character, '?' where it has none.
char AnsiOf(char32_t code_point);

}  // namespace rtl
