// What the program needs of the system it runs on, one file per system
// (posix/, win32/), chosen by the build.
//
// Text: entry texts become Windows-1252 as the test window's edit box makes
// them, from UTF-8 on Linux, from the console's code page on Windows. Messages
// are in the system's own encoding (UTF-8 on Linux, the ANSI code page on
// Windows), as file names are, which go to the system unchanged.
//
// Stop requests: SIGTERM, SIGINT, SIGHUP and SIGPIPE (a closed pipe) on Linux;
// Ctrl+C, Ctrl+Break and the console's closing on Windows. A request that
// comes while an entry is written waits for its end, so the program always
// ends between two entries.
#pragma once

#include <string>
#include <string_view>

namespace protokoll_cli {

// An argument of the command line, and a line of standard input, as
// Windows-1252 text.
std::string AnsiFromArgument(std::string_view argument);
std::string AnsiFromInput(std::string_view line);
// Windows-1252 text, such as the help, in the system's encoding.
std::string SystemTextFromAnsi(std::string_view ansi);

// Writes text in the system's encoding at once, in one piece; false when it
// could not be written (a closed pipe, say).
bool WriteToStandardOutput(std::string_view text);
bool WriteToStandardError(std::string_view text);

class StopRequests {
 public:
  // From now on until destruction a request waits for the entry in hand.
  StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;
  ~StopRequests();

  // Whether a request has come: then no further entry is begun.
  bool Pending() const;
  // Brackets the writing of one entry.
  void BeginEntry();
  void EndEntry();
  // With a request pending, ends the program as the request would have ended
  // it at once; else returns.
  void HonourPending();
};

enum class InputState { kData, kEnd, kStopped, kFailed };

// Waits for the next bytes of standard input and puts them in `chunk`: as soon
// as any have arrived, however few. kStopped when a stop request comes first;
// kFailed, with the reason on standard error, when the input cannot be read.
InputState ReadStandardInput(StopRequests& stop, std::string& chunk);

}  // namespace protokoll_cli
