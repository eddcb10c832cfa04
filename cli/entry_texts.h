// A line of input as the texts of its entries. The log keeps only the
// characters from 0x20 to 0x80 of an entry text (the component's character
// rule, in Windows-1252) and at most Linelength of them; a longer text is
// written as several entries rather than cut:
//   EntryTexts("Gr\xF6\xDF" "e", 57)  => {"Gre"}
//   EntryTexts("abcdefgh", 3)         => {"abc", "def", "gh"}
//   EntryTexts("\t", 57)              => {""}, which the log reports as code 0
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace protokoll_cli {

// The characters of a Windows-1252 text that an entry keeps.
std::string KeptCharacters(std::string_view ansi);

// The entries of a Windows-1252 text: its kept characters, `line_length` to an
// entry, in their order; one empty text when none is kept.
std::vector<std::string> EntryTexts(std::string_view ansi, std::size_t line_length);

// Whether a line of input holds nothing but spaces and tabs: it makes no entry.
bool IsBlank(std::string_view line);

}  // namespace protokoll_cli
