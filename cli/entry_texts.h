// A line of input as the texts of its entries. The text is cleaned first,
// so that what a terminal shows of a program's output is what the log gets:
//   - terminal escape sequences go whole: CSI (ESC [ ... final byte), OSC
//     (ESC ] ... BEL or ESC \), the other strings (ESC P, X, ^, _ ... ESC \)
//     and the short ones (ESC, intermediate bytes, final byte);
//   - a tab and a no-break space (0xA0) become one space;
//   - a carriage return inside the line starts the line over, so only the
//     last update of a progress line stays, as the terminal showed it.
// Then the log keeps only the characters from 0x20 to 0x80 of the text (the
// component's character rule, in Windows-1252) and at most Linelength of them.
// A longer text is written as several entries rather than cut off: each
// piece ends after a space where one falls in its last quarter, so that
// words stay whole, and every piece after the first begins with "...", so
// that the pieces joined without their marks give the text back:
//   EntryTexts("\x1B[01mfoo.cpp:3:4: warning\x1B[m", 57)  gives "foo.cpp:3:4: warning"
//   EntryTexts("10 MB\r20 MB", 57)                      gives "20 MB"
//   EntryTexts("Gr\xF6\xDF" "e", 57)                      gives "Gre"
//   EntryTexts("one two three four", 10)                gives "one two ", "...three ", "...four"
//   EntryTexts("abcdefghijkl", 8)                       gives "abcdefgh", "...ijkl"
//   EntryTexts("\x1B[2K", 57)                           gives "", which the log reports as code 0
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace protokoll_cli {

class EntryTexts {
 public:
  // Refers to `ansi` where it keeps every character and fits one entry, as
  // most lines do.
  EntryTexts(std::string_view ansi, std::size_t line_length);
  EntryTexts(const EntryTexts&) = delete;
  EntryTexts& operator=(const EntryTexts&) = delete;

  // At least one.
  std::size_t Count() const;
  std::string_view operator[](std::size_t index) const;

 private:
  std::string filtered_;  // the kept characters, where some were not
  std::string_view first_;
  std::vector<std::string> continued_;  // each with its mark
};

// Whether a Windows-1252 text keeps nothing but spaces once cleaned and the
// character rule applied (an empty line, spaces and tabs, a form feed, an
// escape sequence alone): as a line of input it makes no entry.
bool IsBlank(std::string_view ansi);

// Whether a text is ASCII alone, which every console code page and UTF-8
// leave as it is.
bool IsAscii(std::string_view text);

}  // namespace protokoll_cli
