/*
 * Decodes UTF-8 one character at a time and appends a question mark, a 7-bit escape pair, an ASCII
 * lookalike or the ANSI form of each.
 */
#include "log_letters.h"

#include "ascii_lookalikes.h"
#include "protokoll/rtl/text.h"

namespace protokoll_cli {

std::string AnsiFromUtf8Text(std::string_view utf8, Letters letters) {
  std::string ansi;
  ansi.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto [code, length] = rtl::FirstUtf8Character(utf8);
    utf8.remove_prefix(length);
    if (code == rtl::kMalformed) {
      ansi += '?';
    } else if (code >= 0x80 && code <= 0x9F) {  // C1: ESC and the byte 0x40 less
      ansi += '\x1B';
      ansi += static_cast<char>(code - 0x40);
    } else if (const std::string_view ascii = AsciiLookalike(code);
               letters == Letters::kNearestAscii && !ascii.empty()) {
      // May add several characters for one; without a lookalike the character goes on to AnsiOf.
      ansi += ascii;
    } else {
      ansi += rtl::AnsiOf(code);
    }
  }
  return ansi;
}

}  // namespace protokoll_cli
