// Looks at and talks to the windows of a running program, as the system or the
// user would, for the end-to-end tests of the Windows program:
//   window_probe texts CAPTION       the window captioned CAPTION: its class,
//                                    then each child window's class, whether
//                                    it is shown, and its text ("(icon)" for a
//                                    picture showing an icon), tab-separated
//   window_probe bounds CAPTION      each child window of that window: its
//                                    class, text, left, top, width and height
//                                    in the window's client area
//   window_probe end-session CLASS   the user logs off: WM_QUERYENDSESSION,
//                                    then WM_ENDSESSION, to the window of class
//                                    CLASS; prints the answer to the query
//   window_probe short-date PICTURE  the user changes the short date format in
//                                    the regional settings, which is announced
//                                    with WM_WININICHANGE; prints the old one
// Exits with 0, or 1 when there is no such window.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// The text as the window itself gives it: GetWindowTextA would read only the
// caption that the system keeps for another program's window.
void WindowText(HWND window, char (&text)[512]) {
  text[0] = '\0';
  DWORD_PTR length = 0;
  ::SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, &length);
  text[sizeof text - 1] = '\0';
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "texts") == 0) return Texts(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "bounds") == 0) return Bounds(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "end-session") == 0) return EndSession(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "short-date") == 0) return ShortDate(argv[2]);
  std::fprintf(stderr,
               "usage: window_probe texts CAPTION | bounds CAPTION | end-session CLASS | "
               "short-date PICTURE\n");
  return 2;
}
