// Looks at and talks to the windows of a running program, as the system or the
// user would, for the end-to-end tests of the Windows program:
//   window_probe texts CAPTION       the window captioned CAPTION: its class,
//                                    then each child window's class, whether
//                                    it is shown, and its text ("(icon)" for a
//                                    picture showing an icon), tab-separated
//   window_probe bounds CAPTION      each child window of that window: its
//                                    class, text, left, top, width and height
//                                    in the window's client area
//   window_probe client CAPTION      where that window's client area starts on
//                                    the screen: left and top
//   window_probe end-session CLASS   the user logs off: WM_QUERYENDSESSION,
//                                    then WM_ENDSESSION, to the window of class
//                                    CLASS; prints the answer to the query
//   window_probe task-bar            the shell's task bar: each entry's place
//                                    on the screen ("entry", left, top,
//                                    width, height), then the caption of each
//                                    window it lists ("window", caption)
//   window_probe minimise CAPTION    the user clicks the minimise box of the
//                                    window captioned CAPTION
//   window_probe close CAPTION       the user clicks its close box
//   window_probe shown CAPTION       "shown" when the window of that caption
//                                    is on the screen, else "hidden"
//   window_probe short-date PICTURE  the user changes the short date format in
//                                    the regional settings, which is announced
//                                    with WM_WININICHANGE; prints the old one
//   window_probe type TEXT           types TEXT into the focused window as a
//                                    keyboard that lacks the characters' keys
//                                    does, one UTF-16 unit at a time
//                                    (SendInput, KEYEVENTF_UNICODE)
// Texts are printed in UTF-8, as the windows hold them in UTF-16, whatever
// the system's ANSI code page. Exits with 0, or 1 when there is no such window.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The text as the window itself gives it, in UTF-8: GetWindowText would read
// only the caption that the system keeps for another program's window, and
// the A functions would give it in the system's ANSI code page.
void WindowText(HWND window, char (&text)[512]) {
  wchar_t wide[512] = L"";
  DWORD_PTR length = 0;
  ::SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG,
                        5000, &length);
  wide[511] = L'\0';
  if (::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr) == 0) {
    text[0] = '\0';
  }
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  char class_name[64] = "";
  char text[512] = "";
  ::GetClassNameA(child, class_name, sizeof class_name);
  WindowText(child, text);
  if (text[0] == '\0' && ::SendMessageA(child, STM_GETICON, 0, 0) != 0) {
    std::strcpy(text, "(icon)");
  }
  std::printf("%s\t%s\t%s\n", class_name, ::IsWindowVisible(child) ? "shown" : "hidden", text);
  return TRUE;
}

int Texts(const char* caption) {
  const HWND window = ::FindWindowA(nullptr, caption);
  if (window == nullptr) return 1;
  char class_name[64] = "";
  ::GetClassNameA(window, class_name, sizeof class_name);
  std::printf("%s\n", class_name);
  ::EnumChildWindows(window, &PrintChild, 0);
  return 0;
}

BOOL CALLBACK PrintBounds(HWND child, LPARAM) {
  char class_name[64] = "";
  char text[512] = "";
  ::GetClassNameA(child, class_name, sizeof class_name);
  WindowText(child, text);
  RECT bounds;
  ::GetWindowRect(child, &bounds);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&bounds), 2);
  std::printf("%s\t%s\t%ld %ld %ld %ld\n", class_name, text, bounds.left, bounds.top,
              bounds.right - bounds.left, bounds.bottom - bounds.top);
  return TRUE;
}

int Bounds(const char* caption) {
  const HWND window = ::FindWindowA(nullptr, caption);
  if (window == nullptr) return 1;
  ::EnumChildWindows(window, &PrintBounds, 0);
  return 0;
}

int Client(const char* caption) {
  const HWND window = ::FindWindowA(nullptr, caption);
  if (window == nullptr) return 1;
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  std::printf("%ld %ld\n", origin.x, origin.y);
  return 0;
}

int EndSession(const char* class_name) {
  const HWND window = ::FindWindowA(class_name, nullptr);
  if (window == nullptr) return 1;
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000,
                        &answer);
  std::printf("%lu\n", static_cast<unsigned long>(answer));
  std::fflush(stdout);
  // The program ends while it handles this one, so no answer is awaited.
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000,
                        &ignored);
  return 0;
}

// The shell's task bar: its tray window, with a button for each entry that it
// draws itself (the buttons carry no text of their own), and the Start button.
HWND TaskBar() {
  return ::FindWindowA("Shell_TrayWnd", nullptr);
}

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  return process;
}

BOOL CALLBACK PrintEntry(HWND entry, LPARAM) {
  char text[512] = "";
  WindowText(entry, text);
  if (!::IsWindowVisible(entry) || text[0] != '\0') return TRUE;  // the Start button
  RECT bounds;
  ::GetWindowRect(entry, &bounds);
  std::printf("entry\t%ld %ld %ld %ld\n", bounds.left, bounds.top, bounds.right - bounds.left,
              bounds.bottom - bounds.top);
  return TRUE;
}

// The windows the shell gives an entry: shown, owned by no window (or asking
// for one with WS_EX_APPWINDOW), no tool windows; the shell's own left out.
BOOL CALLBACK PrintListed(HWND window, LPARAM shell_process) {
  const LONG_PTR extended = ::GetWindowLongPtrA(window, GWL_EXSTYLE);
  const bool listed = ::IsWindowVisible(window) && !(extended & WS_EX_TOOLWINDOW) &&
                      (::GetWindow(window, GW_OWNER) == nullptr || (extended & WS_EX_APPWINDOW));
  if (!listed || ProcessOf(window) == static_cast<DWORD>(shell_process)) return TRUE;
  char text[512] = "";
  WindowText(window, text);
  std::printf("window\t%s\n", text);
  return TRUE;
}

int TaskBarEntries() {
  const HWND bar = TaskBar();
  if (bar == nullptr) return 1;
  ::EnumChildWindows(bar, &PrintEntry, 0);
  ::EnumWindows(&PrintListed, static_cast<LPARAM>(ProcessOf(bar)));
  return 0;
}

int SystemCommand(const char* caption, WPARAM command) {
  const HWND window = ::FindWindowA(nullptr, caption);
  if (window == nullptr) return 1;
  ::PostMessageA(window, WM_SYSCOMMAND, command, 0);
  return 0;
}

int Shown(const char* caption) {
  const HWND window = ::FindWindowA(nullptr, caption);
  if (window == nullptr) return 1;
  std::printf("%s\n", ::IsWindowVisible(window) && !::IsIconic(window) ? "shown" : "hidden");
  return 0;
}

int ShortDate(const char* picture) {
  char before[80] = "";
  ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, before, sizeof before);
  if (!::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture)) return 1;
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutA(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"),
                        SMTO_ABORTIFHUNG, 10000, &ignored);
  std::printf("%s\n", before);
  return 0;
}

// TEXT comes from the command line as the system has it in UTF-16: argv holds
// it in the ANSI code page, which lacks most characters.
int Type() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr || count != 3) return 2;
  std::vector<INPUT> inputs;
  for (const wchar_t* unit = arguments[2]; *unit != L'\0'; ++unit) {
    for (const DWORD flags : {KEYEVENTF_UNICODE, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = *unit;
      input.ki.dwFlags = flags;
      inputs.push_back(input);
    }
  }
  ::LocalFree(arguments);
  const UINT sent = ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  return sent == inputs.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "texts") == 0) return Texts(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "bounds") == 0) return Bounds(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "client") == 0) return Client(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "end-session") == 0) return EndSession(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "short-date") == 0) return ShortDate(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "task-bar") == 0) return TaskBarEntries();
  if (argc == 3 && std::strcmp(argv[1], "shown") == 0) return Shown(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "minimise") == 0)
    return SystemCommand(argv[2], SC_MINIMIZE);
  if (argc == 3 && std::strcmp(argv[1], "close") == 0) return SystemCommand(argv[2], SC_CLOSE);
  if (argc == 3 && std::strcmp(argv[1], "type") == 0) return Type();
  std::fprintf(
      stderr,
      "usage: window_probe texts CAPTION | bounds CAPTION | client CAPTION | end-session CLASS | "
      "short-date PICTURE | task-bar | minimise CAPTION | close CAPTION | shown CAPTION | "
      "type TEXT\n");
  return 2;
}
