// Linux: text is UTF-8 on the command line, on standard input and on the
// terminal.
#include <unistd.h>

#include <cerrno>

#include "protokoll/rtl/text.h"
#include "system.h"

namespace protokoll_cli {
namespace {

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A C1 control in UTF-8 (U+0080 to U+009F, the lead byte 0xC2 and a byte
// from 0x80 to 0x9F) is the 8-bit form of ESC and the byte 0x40 less
// (ECMA-48): CSI U+009B is ESC [, OSC U+009D is ESC ], ST U+009C is ESC \.
// Windows-1252 has no place for most of them; in their 7-bit form the escape
// sequences they start are removed whole with the others (EntryTexts).
std::string WithSevenBitControls(std::string_view utf8) {
  const auto is_c1 = [&](std::size_t i) {
    return utf8[i] == '\xC2' && i + 1 < utf8.size() &&
           static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
  };
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (is_c1(i)) {
      out += '\x1B';
      out += static_cast<char>(static_cast<unsigned char>(utf8[++i]) - 0x40);
    } else {
      out += utf8[i];
    }
  }
  return out;
}

std::string AnsiFromUtf8(std::string_view utf8) {
  return utf8.find('\xC2') == std::string_view::npos
             ? rtl::AnsiFromUtf8(utf8)
             : rtl::AnsiFromUtf8(WithSevenBitControls(utf8));
}

}  // namespace

// As the test window's edit box takes what is typed into it, the C1 controls
// in their 7-bit form.
std::string AnsiFromArgument(std::string_view argument) {
  return AnsiFromUtf8(argument);
}
std::string AnsiFromInput(std::string_view line) {
  return AnsiFromUtf8(line);
}
std::string SystemTextFromAnsi(std::string_view ansi) {
  return rtl::Utf8FromAnsi(ansi);
}

bool WriteToStandardOutput(std::string_view text) {
  return WriteAll(STDOUT_FILENO, text);
}
bool WriteToStandardError(std::string_view text) {
  return WriteAll(STDERR_FILENO, text);
}

}  // namespace protokoll_cli
