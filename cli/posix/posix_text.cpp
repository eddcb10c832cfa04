// Linux: text is UTF-8 on the command line, on standard input and on the
// terminal.
#include <unistd.h>

#include <cerrno>

#include "protokoll/rtl/text.h"
#include "system.h"

namespace protokoll_cli {
namespace {

// Loops because write may take only part: after 3 of 10 bytes, the other 7 are tried next. Empty
// text succeeds without a call.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    // Interrupted before any byte went out, so the same text is tried again.
    if (written < 0 && errno == EINTR) continue;
    // After a negative result errno still holds the reason, which LastWriteFailure reads.
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string AnsiFromArgument(std::string_view argument, Letters letters) {
  return AnsiFromUtf8Text(argument, letters);
}
std::string AnsiFromInput(std::string_view line, Letters letters) {
  return AnsiFromUtf8Text(line, letters);
}
std::string SystemTextFromAnsi(std::string_view ansi) {
  return rtl::Utf8FromAnsi(ansi);
}
// Linux takes file names as bytes, so the argument stays unconverted.
std::string SystemNameFromArgument(std::string_view argument) {
  return std::string(argument);
}

bool WriteToStandardOutput(std::string_view text) {
  return WriteAll(STDOUT_FILENO, text);
}
bool WriteToStandardError(std::string_view text) {
  return WriteAll(STDERR_FILENO, text);
}

}  // namespace protokoll_cli
