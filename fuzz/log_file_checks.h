// What every file that the component leaves in its directory must be: a log
// or a backup, of whole CR LF lines, beginning with the five-line header and
// the fixed entry of a new file, then one entry a line:
//   " 24.12.26 | 18:30:05 | text"
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// What is wrong with the file's bytes; empty when nothing is.
std::string LogFileFault(std::string_view bytes);

// The text of the file's last entry; empty when it has none.
std::string_view LastEntryText(std::string_view bytes);

}  // namespace fuzz
