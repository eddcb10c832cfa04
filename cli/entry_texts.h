// A line of input as the texts of its entries. The log keeps only the
// characters from 0x20 to 0x80 of an entry text (the component's character
// rule, in Windows-1252) and at most Linelength of them; a longer text is
// written as several entries rather than cut:
//   EntryTexts("Gr\xF6\xDF" "e", 57)  gives "Gre"
//   EntryTexts("abcdefgh", 3)         gives "abc", "def", "gh"
//   EntryTexts("\t", 57)              gives "", which the log reports as code 0
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace protokoll_cli {

class EntryTexts {
 public:
  // Refers to `ansi` where it keeps every character, as most lines do.
  EntryTexts(std::string_view ansi, std::size_t line_length);
  EntryTexts(const EntryTexts&) = delete;
  EntryTexts& operator=(const EntryTexts&) = delete;

  // At least one.
  std::size_t Count() const;
  std::string_view operator[](std::size_t index) const;

 private:
  std::string filtered_;  // the kept characters, where some were not
  std::string_view kept_;
  std::size_t line_length_;
};

// Whether a line of input holds nothing but spaces and tabs: it makes no entry.
bool IsBlank(std::string_view line);

// Whether a text is ASCII alone, which every console code page and UTF-8
// leave as it is.
bool IsAscii(std::string_view text);

}  // namespace protokoll_cli
