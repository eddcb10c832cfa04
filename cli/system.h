// What the program needs of the system it runs on, one file per system
// (posix/, win32/), chosen by the build.
//
// Text: entry texts become Windows-1252, with the letters the log cannot hold
// as their nearest ASCII or as the test window's edit box makes them. On Linux
// they come in UTF-8. On Windows the command line comes in UTF-16, handed on
// as UTF-8; standard input in UTF-16 after its byte order mark, or from a
// console, is handed on as UTF-8 too, and any other line is UTF-8 where it is
// valid UTF-8, else the console's code page (the ANSI code page without a
// console). Messages are in the system's own encoding (UTF-8 on Linux, the
// ANSI code page on Windows), as file names are.
//
// Stop requests: SIGTERM, SIGINT, SIGHUP and SIGPIPE (a closed pipe) on Linux;
// Ctrl+C, Ctrl+Break and the console's closing on Windows. A request ends the
// reading, never an entry: the program writes every line it has read, takes
// what a pipe already holds without waiting for more, writes that too, and
// then ends as the request would have ended it.
#pragma once

#include <string>
#include <string_view>

#include "log_letters.h"

namespace protokoll_cli {

// An argument of the command line, and a line of standard input, as
// Windows-1252 text.
std::string AnsiFromArgument(std::string_view argument, Letters letters);
std::string AnsiFromInput(std::string_view line, Letters letters);
// Windows-1252 text, such as the help, in the system's encoding.
std::string SystemTextFromAnsi(std::string_view ansi);
// A file name of the command line as the component hands it to the system:
// on Windows in the ANSI code page, a character that it lacks replaced as
// Windows replaces it for a program that takes its arguments so.
std::string SystemNameFromArgument(std::string_view argument);

// Writes text in the system's encoding at once, in one piece; false when it
// could not be written (a closed pipe, say).
bool WriteToStandardOutput(std::string_view text);
bool WriteToStandardError(std::string_view text);

class StopRequests {
 public:
  // From now on until destruction a request waits until what was read is written.
  StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;
  ~StopRequests();

  // Whether a request has come: then no more input is waited for.
  bool Pending() const;
  // With a request pending, ends the program as the request would have ended
  // it at once; else returns.
  void HonourPending();
};

enum class InputState { kData, kEnd, kStopped, kFailed };

// Waits for the next bytes of standard input and puts them in `chunk`: as soon
// as any have arrived, however few (on Windows, UTF-16 and a console's input
// as UTF-8, a character that two reads split with the second). kStopped when
// a stop request comes first; kFailed, with the reason on standard error,
// when the input cannot be read.
InputState ReadStandardInput(StopRequests& stop, std::string& chunk);

// What standard input holds at a stop, in `bytes`, taken without waiting: the
// bytes that lie in a pipe at the call (not those that come meanwhile), and
// nothing from a file or a terminal, whose rest the stop is meant to leave;
// in the form ReadStandardInput hands out, the last read's rest with them.
void TakeWhatInputHolds(std::string& bytes);

}  // namespace protokoll_cli
