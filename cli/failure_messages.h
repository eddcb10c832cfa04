// What a failed entry prints: one line on standard error with the program,
// the log file, the code or the failed write, the system's reason where the
// command finds one, what to do, and the entry that was lost:
//   protokoll: /srv/fehlt/PROTOKOL.TXT: code 1: the log file could not be created: the folder
//   /srv/fehlt: No such file or directory (2); what to do: create the folder; lost entry: "Start"
// (one line). The same failure again is not said again; the end says how many more there were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace protokoll_cli {

inline constexpr std::string_view kProgramName = "protokoll";

// Why the log could not take an entry, as the command finds it on the system
// after the component's code or failed write.
enum class Cause {
  kUnknown,
  kFolderMissing,
  kFolderNotWritable,  // no new file may be created in it
  kNotAFolder,         // the folder's name, or a part of it, is a file
  kLogIsAFolder,
  kLogNotWritable,
  kNameTooLong,
  kDiskFull,
};

struct Reason {
  Cause cause = Cause::kUnknown;
  std::string about;  // the folder the reason is about, in the system's encoding; empty for the log
  std::string system;  // the system's words and number: "No such file or directory (2)"
};

// Looks at the log's folder and the log, `log` as the system names it, after
// a code of OnError (`io_result` 0) or a failed write with that I/O result.
// posix/posix_reasons.cpp, win32/win32_reasons.cpp.
Reason FindReason(const std::string& log, int io_result);
// The system's words for the write to standard output or error that has just
// failed: "No space left on device" on Linux, as coreutils say it; on Windows
// the system's message and its code.
std::string LastWriteFailure();

// "code 5: the log file could not be opened for appending", for a code of OnError.
std::string CodeText(std::int32_t code);
// "the entry could not be written: No space left on device (28)" for the
// I/O result that an rtl::EInOutError carries, with the reason the system gave;
// "I/O error 112: the entry could not be written" without one.
std::string InOutErrorText(int result, const Reason& reason);
// ": the folder F: WORDS (N)" and "; what to do: ..." after CodeText or InOutErrorText.
std::string ReasonText(const Reason& reason);
std::string WhatToDo(std::int32_t code, const Reason& reason);
// "; lost entry: "TEXT"", the entry's Windows-1252 text shortened when long, in the system's
// encoding.
std::string LostEntryText(std::string_view text);
// "99,999"
std::string Grouped(std::size_t number);
// "protokoll: LOG: WHAT\n", for the log or for "standard input".
std::string FailureLine(std::string_view source, std::string_view what);

}  // namespace protokoll_cli
