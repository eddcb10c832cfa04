// Text in UTF-8 (a command line, a line of input) as the Windows-1252 text of
// the log's entries.
//
// A C1 control (U+0080 to U+009F) is the 8-bit form of ESC and the byte 0x40
// less (ECMA-48): CSI U+009B is ESC [, OSC U+009D is ESC ]. Windows-1252 has
// no place for most of them; in their 7-bit form the escape sequences they
// start are removed whole with the others (EntryTexts).
#pragma once

#include <string>
#include <string_view>

namespace protokoll_cli {

enum class Letters {
  // A letter or sign the log cannot hold becomes its nearest ASCII, so that
  // words and paths stay readable: "Größe" gives "Grosse".
  kNearestAscii,
  // As the test window's edit box takes it: Windows-1252, whose letters
  // beyond ASCII the log then drops ("Gre"), and '?' for what it lacks.
  kAsTheWindow,
};

std::string AnsiFromUtf8Text(std::string_view utf8, Letters letters);

}  // namespace protokoll_cli
