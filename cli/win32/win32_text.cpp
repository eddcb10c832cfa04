// Windows: the command line comes in the ANSI code page, as the test window's
// edit box gives its text (GetWindowTextA); standard input in the console's
// code page, converted the same way; messages go out in the console's output
// code page with CR LF line ends.
#include <windows.h>

#include <string>

#include "system.h"
#include "win32_console.h"

namespace protokoll_cli {
namespace {

// From one code page to another through UTF-16, with the system's default
// replacements, as the edit box converts.
std::string Converted(std::string_view text, UINT from, UINT to) {
  if (text.empty() || from == 0 || to == 0 || from == to) return std::string(text);
  const int size = static_cast<int>(text.size());
  const int wide_size = ::MultiByteToWideChar(from, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
  ::MultiByteToWideChar(from, 0, text.data(), size, wide.data(), wide_size);
  const int out_size =
      ::WideCharToMultiByte(to, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(out_size), '\0');
  ::WideCharToMultiByte(to, 0, wide.data(), wide_size, out.data(), out_size, nullptr, nullptr);
  return out;
}

bool WriteAll(DWORD which, std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 8);
  for (const char c : Converted(text, CP_ACP, ::GetConsoleOutputCP())) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  const HANDLE handle = ::GetStdHandle(which);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    DWORD written = 0;
    if (!::WriteFile(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) ||
        written == 0) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) NoteClosedOutput();
      return false;
    }
    rest.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::string AnsiFromArgument(std::string_view argument, Letters letters) {
  if (letters == Letters::kAsTheWindow) return std::string(argument);
  return AnsiFromUtf8Text(Converted(argument, CP_ACP, CP_UTF8), letters);
}
std::string AnsiFromInput(std::string_view line, Letters letters) {
  if (letters == Letters::kAsTheWindow) return Converted(line, ::GetConsoleCP(), CP_ACP);
  return AnsiFromUtf8Text(Converted(line, ::GetConsoleCP(), CP_UTF8), letters);
}
std::string SystemTextFromAnsi(std::string_view ansi) {
  return std::string(ansi);
}

bool WriteToStandardOutput(std::string_view text) {
  return WriteAll(STD_OUTPUT_HANDLE, text);
}
bool WriteToStandardError(std::string_view text) {
  return WriteAll(STD_ERROR_HANDLE, text);
}

}  // namespace protokoll_cli
