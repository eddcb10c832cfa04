#include "failure_messages.h"

#include "protokoll/protokoll.h"

namespace protokoll_cli {
namespace {

std::string_view CodeMeaning(std::int32_t code) {
  switch (code) {
    case TProtokoll::kNotLogging:
      return "nothing to write: the entry is empty once the characters the log does not take "
             "are removed";
    case TProtokoll::kCreateFailed:
      return "the log file could not be created";
    case TProtokoll::kSizeFailed:
      return "the size of the log file could not be read";
    case TProtokoll::kDeleteFailed:
      return "the old backup file could not be deleted";
    case TProtokoll::kRenameFailed:
      return "the log file could not be renamed to the backup's name";
    case TProtokoll::kAppendFailed:
      return "the log file could not be opened for appending";
    case TProtokoll::kOpenFailed:
      return "the log file could not be opened to measure its size";
    default:
      return "an unknown failure";
  }
}

// The I/O results are Windows system error codes on every system.
std::string_view InOutCause(int result) {
  switch (result) {
    case 2:
      return ": the file is gone";
    case 5:
      return ": access is denied";
    case 112:
      return ": the disk is full";
    default:
      return "";
  }
}

}  // namespace

std::string CodeText(std::int32_t code) {
  return "code " + std::to_string(code) + ": " + std::string(CodeMeaning(code));
}

std::string InOutErrorText(int result) {
  return "I/O error " + std::to_string(result) + ": the entry could not be written" +
         std::string(InOutCause(result));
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
