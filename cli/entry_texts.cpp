#include "entry_texts.h"

#include <algorithm>

#include "protokoll/entry_text.h"

namespace protokoll_cli {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kBell = '\a';
constexpr char kNoBreakSpace = '\xA0';
// Begins every piece of a long text after the first: a reader tells a
// continuation from a line of its own, and joins the pieces by dropping it.
constexpr std::string_view kContinued = "...";

bool Between(char c, int low, int high) {
  const auto code = static_cast<unsigned char>(c);
  return code >= low && code <= high;
}

// A carriage return that no line feed follows sends the terminal's cursor
// back to the line's start, and what comes after it is written over what came
// before: progress bars (dd status=progress, apt, curl) send each update so.
// The log keeps the last update alone, as the terminal showed it when the line
// was done: each update an entry of its own would fill the log with figures
// nobody read, and the updates glued together would make the figures wrong.
// Carriage returns at the line's very end are part of its end.
std::string_view LastUpdate(std::string_view line) {
  while (line.ends_with('\r')) line.remove_suffix(1);
  const std::size_t last = line.rfind('\r');
  return last == std::string_view::npos ? line : line.substr(last + 1);
}

// Where the escape sequence that starts at `at` ends, one past its last byte
// (ECMA-48): the rest of the line when it is unfinished there.
std::size_t EndOfEscape(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  if (i == text.size()) return i;
  const char kind = text[i++];
  if (kind == '[') {  // CSI: parameter and intermediate bytes, a final byte
    while (i < text.size() && Between(text[i], 0x20, 0x3F)) ++i;
    return std::min(i + 1, text.size());
  }
  if (kind == ']' || kind == 'P' || kind == 'X' || kind == '^' || kind == '_') {
    // OSC, DCS, SOS, PM, APC: a string up to the string terminator ESC \,
    // or for OSC the bell as xterm takes it too.
    for (; i < text.size(); ++i) {
      if (kind == ']' && text[i] == kBell) return i + 1;
      if (text[i] == kEscape && i + 1 < text.size() && text[i + 1] == '\\') return i + 2;
    }
    return i;
  }
  if (Between(kind, 0x20, 0x2F)) {  // intermediate bytes, a final byte: ESC ( B
    while (i < text.size() && Between(text[i], 0x20, 0x2F)) ++i;
    return std::min(i + 1, text.size());
  }
  if (Between(kind, 0x30, 0x7E)) return i;  // ESC 7, ESC M, ESC c
  return at + 1;                            // the escape alone
}

bool NeedsCleaning(char c) {
  return c == kEscape || c == '\r' || c == '\t' || c == kNoBreakSpace;
}

void AppendCleaned(std::string_view ansi, std::string& out) {
  const std::string_view line = LastUpdate(ansi);
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == kEscape) {
      i = EndOfEscape(line, i);
      continue;
    }
    ++i;
    if (c == '\t' || c == kNoBreakSpace) {
      out += ' ';
    } else if (protokoll::IsKeptInEntry(c)) {
      out += c;
    }
  }
}

// The cleaned text with the character rule applied: `ansi` itself where it
// keeps every character, as most lines do, else `storage`.
std::string_view KeptText(std::string_view ansi, std::string& storage) {
  if (std::all_of(ansi.begin(), ansi.end(), protokoll::IsKeptInEntry)) return ansi;
  storage.reserve(ansi.size());
  if (std::any_of(ansi.begin(), ansi.end(), NeedsCleaning)) {
    AppendCleaned(ansi, storage);
  } else {
    std::copy_if(ansi.begin(), ansi.end(), std::back_inserter(storage), protokoll::IsKeptInEntry);
  }
  return storage;
}

bool AllSpaces(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// How much of `rest` the piece with `room` characters takes: up to and with
// the last space in the piece's final quarter, so that no word is split
// where one ends near the piece's end and the next piece begins with a word;
// else all the room (a long path, a word longer than the quarter).
std::size_t PieceLength(std::string_view rest, std::size_t room) {
  if (rest.size() <= room) return rest.size();
  const std::size_t space = rest.rfind(' ', room - 1);
  if (space != std::string_view::npos && space + 1 >= room - room / 4) return space + 1;
  return room;
}

}  // namespace

EntryTexts::EntryTexts(std::string_view ansi, std::size_t line_length) {
  std::string_view rest = KeptText(ansi, filtered_);
  const std::size_t first = PieceLength(rest, line_length);
  first_ = rest.substr(0, first);
  rest.remove_prefix(first);
  // The mark takes its place in the piece: an entry stays within the line
  // length. The bound of the line length (20 and more) leaves room for it.
  const std::size_t room = std::max(line_length, kContinued.size() + 1) - kContinued.size();
  while (!rest.empty()) {
    const std::size_t length = PieceLength(rest, room);
    continued_.push_back(std::string(kContinued).append(rest.substr(0, length)));
    rest.remove_prefix(length);
  }
}

std::size_t EntryTexts::Count() const {
  return 1 + continued_.size();
}

std::string_view EntryTexts::operator[](std::size_t index) const {
  return index == 0 ? first_ : std::string_view(continued_[index - 1]);
}

bool IsBlank(std::string_view ansi) {
  // Most lines have a printable ASCII character that nothing can take away.
  const bool printable =
      std::any_of(ansi.begin(), ansi.end(), [](char c) { return Between(c, 0x21, 0x7E); });
  const bool sequences =
      std::any_of(ansi.begin(), ansi.end(), [](char c) { return c == kEscape || c == '\r'; });
  if (printable && !sequences) return false;
  std::string storage;
  return AllSpaces(KeptText(ansi, storage));
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace protokoll_cli
