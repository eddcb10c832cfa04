#include "log_letters.h"

#include "ascii_lookalikes.h"
#include "protokoll/rtl/text.h"

namespace protokoll_cli {
namespace {

constexpr char32_t kNone = 0xFFFFFFFF;

// The code point of the well-formed sequence at the start of `text` and its
// length in bytes; kNone and 1 for a malformed byte, which the conversion
// to Windows-1252 then turns into '?'.
std::pair<char32_t, std::size_t> NextCodePoint(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {kNone, 1};
  }
  if (text.size() < length) return {kNone, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {kNone, 1};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (code < least || code > 0x10FFFF || surrogate) return {kNone, 1};
  return {code, length};
}

bool IsC1Control(char32_t code) {
  return code >= 0x80 && code <= 0x9F;
}

}  // namespace

std::string AnsiFromUtf8Text(std::string_view utf8, Letters letters) {
  std::string kept;
  kept.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto [code, length] = NextCodePoint(utf8);
    const std::string_view sequence = utf8.substr(0, length);
    utf8.remove_prefix(length);
    if (code < 0x80 || code == kNone) {
      kept += sequence;
    } else if (IsC1Control(code)) {
      kept += '\x1B';
      kept += static_cast<char>(code - 0x40);
    } else if (const std::string_view ascii = AsciiLookalike(code);
               letters == Letters::kNearestAscii && !ascii.empty()) {
      kept += ascii;
    } else {
      kept += sequence;
    }
  }
  return rtl::AnsiFromUtf8(kept);
}

}  // namespace protokoll_cli
