// Types at the console of another process, as a user at its keyboard would:
//   type_at_console.exe PID [LINE | --ctrl-z | --ctrl-c]...
// Each LINE is typed and ended with Enter; --ctrl-z is Ctrl+Z and Enter, the
// end of a console's input; --ctrl-c is Ctrl+C. The arguments come from the
// wide command line, so a LINE may hold any character. This program leaves
// its own console for that one and ignores Ctrl+C itself, so that the test
// that starts it keeps its own. Ends with 0 once everything is typed.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

INPUT_RECORD Key(wchar_t character, WORD virtual_key, DWORD control, bool down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = control;
  return record;
}

void Press(std::vector<INPUT_RECORD>& keys, wchar_t character, WORD virtual_key = 0,
           DWORD control = 0) {
  keys.push_back(Key(character, virtual_key, control, true));
  keys.push_back(Key(character, virtual_key, control, false));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const DWORD process = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
  ::SetConsoleCtrlHandler(nullptr, TRUE);
  ::FreeConsole();
  // The console comes with the process, but the process may be just starting.
  bool attached = false;
  for (int attempt = 0; attempt < 500 && !attached; ++attempt) {
    attached = ::AttachConsole(process) != 0;
    if (!attached) ::Sleep(10);
  }
  if (!attached) return 3;
  const HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return 4;
  std::vector<INPUT_RECORD> keys;
  for (int i = 2; i < argc; ++i) {
    const std::wstring word = argv[i];
    if (word == L"--ctrl-c") {
      Press(keys, L'\x03', 'C', LEFT_CTRL_PRESSED);
      continue;
    }
    if (word == L"--ctrl-z") {
      Press(keys, L'\x1A', 'Z', LEFT_CTRL_PRESSED);
    } else {
      for (const wchar_t character : word) Press(keys, character);
    }
    Press(keys, L'\r', VK_RETURN);
  }
  DWORD written = 0;
  const bool typed =
      keys.empty() ||
      (::WriteConsoleInputW(input, keys.data(), static_cast<DWORD>(keys.size()), &written) &&
       written == keys.size());
  ::CloseHandle(input);
  ::FreeConsole();
  return typed ? 0 : 5;
}
