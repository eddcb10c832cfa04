// Conversions between the system's Windows-1252 text and UTF-8, used where text
// crosses into a toolkit or a terminal.
#pragma once

#include <string>
#include <string_view>

namespace rtl {

std::string Utf8FromAnsi(std::string_view ansi);
// A character that Windows-1252 lacks, or a malformed sequence, becomes '?'.
std::string AnsiFromUtf8(std::string_view utf8);

}  // namespace rtl
