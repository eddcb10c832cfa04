// The nearest ASCII of a letter or sign that the log cannot hold: the log
// keeps only the characters from 0x20 to 0x80 of Windows-1252, so "Größe"
// would become "Gre" and "Łódź" "?d?", and a path in the log would no longer
// name its file. With its lookalikes, as a transliterating conversion writes
// them, "Größe" becomes "Grosse" and "Łódź" "Lodz".
//
// Letters lose their accents (é e, ö o, ł l), ligatures and the letters of
// their own are spelt out (ß ss, æ ae, þ th), and the common signs take their
// typewriter form (“” ", – -, … ..., « <<, ™ TM, narrow spaces one space).
#pragma once

#include <string_view>

namespace protokoll_cli {

// The ASCII that stands for `code_point`, or "" when it has none (a letter of
// another script, a sign without a typewriter form): then the character is
// left to the log's own rule.
std::string_view AsciiLookalike(char32_t code_point);

}  // namespace protokoll_cli
