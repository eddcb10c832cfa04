// Linux: text is UTF-8 on the command line, on standard input and on the
// terminal; file names go to the system as they are, with the run-time
// layer's mapping of the component's DOS-style names.
#include <unistd.h>

#include <cerrno>

#include "protokoll/rtl/text.h"
#include "system.h"

namespace protokoll_cli {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

// As the test window's edit box takes what is typed into it.
std::string AnsiFromArgument(std::string_view argument) {
  return rtl::AnsiFromUtf8(argument);
}
std::string AnsiFromInput(std::string_view line) {
  return rtl::AnsiFromUtf8(line);
}
std::string SystemTextFromAnsi(std::string_view ansi) {
  return rtl::Utf8FromAnsi(ansi);
}

// The run-time layer opens the log by this name: every backslash a slash, and
// a leading drive prefix for the current directory.
//   ".\PROTOKOL.TXT" => "./PROTOKOL.TXT"   "C:\PROTOKOL.TXT" => "./PROTOKOL.TXT"
//   "C:AB" => "./AB"   "/var/log/app\PROTOKOL.TXT" => "/var/log/app/PROTOKOL.TXT"
std::string ShownFileName(std::string_view name) {
  std::string shown;
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') {
    name.remove_prefix(2);
    shown += '.';  // not `shown = "."`: GCC 12 warns falsely (-Wrestrict) at -O2
    if (!name.empty() && name[0] != '\\' && name[0] != '/') shown += '/';
  }
  shown.append(name);
  for (char& c : shown) {
    if (c == '\\') c = '/';
  }
  return shown;
}

bool WriteToStandardOutput(std::string_view text) {
  return WriteAll(STDOUT_FILENO, text);
}
bool WriteToStandardError(std::string_view text) {
  return WriteAll(STDERR_FILENO, text);
}

}  // namespace protokoll_cli
