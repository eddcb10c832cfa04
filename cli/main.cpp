// protokoll: writes log entries through TProtokoll from the command line.
#include "run.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// The wide command line, which holds every character typed whatever the ANSI
// code page, split by the C run-time's rules as the narrow one was (wmain,
// linked with -municode), and handed on in UTF-8.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    arguments.push_back(std::move(utf8));
  }
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return protokoll_cli::Run(argc, pointers.data());
}
#else
int main(int argc, char** argv) {
  return protokoll_cli::Run(argc, argv);
}
#endif
