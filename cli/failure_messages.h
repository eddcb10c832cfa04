// What a failed entry prints: one line on standard error with the program,
// the log file, the code and what it means:
//   protokoll: ./PROTOKOL.TXT: code 5: the log file could not be opened for appending
//   protokoll: ./PROTOKOL.TXT: I/O error 112: the entry could not be written: the disk is full
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace protokoll_cli {

inline constexpr std::string_view kProgramName = "protokoll";

// "code 5: the log file could not be opened for appending", for a code of OnError.
std::string CodeText(std::int32_t code);
// "I/O error 112: ...", for the I/O result that an rtl::EInOutError carries.
std::string InOutErrorText(int result);
// "protokoll: LOG: WHAT\n", for the log or for "standard input".
std::string FailureLine(std::string_view source, std::string_view what);

}  // namespace protokoll_cli
