/*
 * Builds the pieces of a failure line, which carry their own leading separators so that the caller
 * can simply append them: CodeText or InOutErrorText, then ReasonText, WhatToDo and LostEntryText,
 * with FailureLine putting program and source in front. ReasonText is empty without a reason,
 * while WhatToDo falls back from the cause to the code and then to a general hint.
 */
#include "failure_messages.h"

#include "protokoll/error_codes.h"
#include "protokoll/protokoll.h"
#include "system.h"

namespace protokoll_cli {
namespace {

std::string_view CodeMeaning(std::int32_t code) {
  const protokoll::ErrorCodeText* text = protokoll::ErrorCodeTextOf(code);
  return text ? text->meaning : "an unknown failure";
}

// What to do, for a code whose cause the command did not find.
std::string_view CodeRemedy(std::int32_t code) {
  const protokoll::ErrorCodeText* text = protokoll::ErrorCodeTextOf(code);
  return text ? text->remedy : "look at the file system";
}

std::string_view CauseRemedy(Cause cause) {
  switch (cause) {
    case Cause::kFolderMissing:
      return "create the folder";
    case Cause::kFolderNotWritable:
      return "give the writer the right to create files in the folder";
    case Cause::kNotAFolder:
      return "name a folder with -d, not a file";
    case Cause::kLogIsAFolder:
      return "choose another log file name with -f, or move the folder away";
    case Cause::kLogNotWritable:
      return "make the log writable, or end what holds it";
    case Cause::kNameTooLong:
      return "choose a shorter folder with -d";
    case Cause::kDiskFull:
      return "free space on the device";
    // Listed instead of a default, so that a compiler that checks enum switches can point out a
    // new cause without a remedy. The empty result sends WhatToDo to the code's remedy.
    case Cause::kUnknown:
      break;
  }
  return {};
}

constexpr std::size_t kLostEntryShown = 80;  // characters; longer ones end in "..."

}  // namespace

std::string CodeText(std::int32_t code) {
  return "code " + std::to_string(code) + ": " + std::string(CodeMeaning(code));
}

std::string InOutErrorText(int result, const Reason& reason) {
  // The number appears only here, because the system's words bring their own.
  if (reason.system.empty()) {
    return "I/O error " + std::to_string(result) + ": the entry could not be written";
  }
  return "the entry could not be written";
}

std::string ReasonText(const Reason& reason) {
  if (reason.system.empty()) return {};
  std::string text = ": ";
  if (!reason.about.empty()) text += "the folder " + reason.about + ": ";
  return text + reason.system;
}

std::string WhatToDo(std::int32_t code, const Reason& reason) {
  std::string_view remedy = CauseRemedy(reason.cause);
  if (remedy.empty()) remedy = CodeRemedy(code);
  return "; what to do: " + std::string(remedy);
}

std::string LostEntryText(std::string_view ansi) {
  // Cut while still Windows-1252, where one byte is one character; in UTF-8 the cut could split
  // one.
  std::string shown(ansi.substr(0, kLostEntryShown));
  if (ansi.size() > kLostEntryShown) shown += "...";
  return "; lost entry: \"" + SystemTextFromAnsi(shown) + "\"";
}

std::string Grouped(std::size_t number) {
  std::string digits = std::to_string(number);
  // Works from the right, so the positions still to come stay valid: 1234567 becomes 1234,567 with
  // i at 7, then 1,234,567 with i at 4; three digits get no comma.
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

std::string FailureLine(std::string_view source, std::string_view what) {
  std::string line(kProgramName);
  line += ": ";
  line += source;
  line += ": ";
  line += what;
  line += '\n';
  return line;
}

}  // namespace protokoll_cli
