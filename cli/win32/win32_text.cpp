// Windows: the command line comes as UTF-8 from the wide one (main.cpp), and
// standard input as UTF-8 where it was UTF-16 or typed at a console
// (win32_input.cpp); both then become Windows-1252 as the test window makes
// what is typed into it, through UTF-8 (AnsiFromUtf8Text). Any other line of
// input is UTF-8 when it is valid UTF-8, as most programs write today, else
// text in the code page that its writer had. Messages go out in the console's
// output code page with CR LF line ends.
#include <windows.h>

#include <string>

#include "system.h"
#include "win32_console.h"

namespace protokoll_cli {
namespace {

std::wstring WideFrom(std::string_view text, UINT code_page) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wide_size = ::MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_size > 0 ? wide_size : 0), L'\0');
  ::MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), wide_size);
  return wide;
}

// With the system's default replacements: best fit, else '?'.
std::string MultiByteFrom(std::wstring_view wide, UINT code_page) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int out_size =
      ::WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(out_size > 0 ? out_size : 0), '\0');
  ::WideCharToMultiByte(code_page, 0, wide.data(), size, out.data(), out_size, nullptr, nullptr);
  return out;
}

bool IsUtf8(std::string_view text) {
  return text.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

// The code page of a line that is not UTF-8: the console's, in which its
// keyboard and the programs of a batch file write; without a console (a
// scheduled task, a service) GetConsoleCP fails with 0, and the ANSI code
// page, that of the system's files, stands in.
UINT InputCodePage() {
  const UINT console = ::GetConsoleCP();
  return console != 0 ? console : ::GetACP();
}

// From one code page to another through UTF-16, with the system's default
// replacements.
std::string Converted(std::string_view text, UINT from, UINT to) {
  if (text.empty() || from == 0 || to == 0 || from == to) return std::string(text);
  return MultiByteFrom(WideFrom(text, from), to);
}

// Messages are ANSI text, as file names are; a console shows them in its
// output code page (none without a console: then they go out as they are).
bool WriteAll(DWORD which, std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 8);
  for (const char c : Converted(text, ::GetACP(), ::GetConsoleOutputCP())) {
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
  return AnsiFromUtf8Text(argument, letters);
}
std::string AnsiFromInput(std::string_view line, Letters letters) {
  if (IsUtf8(line)) return AnsiFromUtf8Text(line, letters);
  return AnsiFromUtf8Text(MultiByteFrom(WideFrom(line, InputCodePage()), CP_UTF8), letters);
}
std::string SystemTextFromAnsi(std::string_view ansi) {
  return std::string(ansi);
}
std::string SystemNameFromArgument(std::string_view argument) {
  return MultiByteFrom(WideFrom(argument, CP_UTF8), CP_ACP);
}

bool WriteToStandardOutput(std::string_view text) {
  return WriteAll(STD_OUTPUT_HANDLE, text);
}
bool WriteToStandardError(std::string_view text) {
  return WriteAll(STD_ERROR_HANDLE, text);
}

}  // namespace protokoll_cli
