// The application's window on Win32: never seen itself (no size), captioned
// with the application's title, with the program's icon. It owns every form,
// so the task bar shows one entry for the program, with the title and the
// icon; minimising it, from the task bar or from the main form's minimise
// box, hides the forms, and restoring it brings them back. Closing it from the
// task bar closes the main form; log-off and shut-down end the program as the
// forms do.
#include <string>
#include <vector>

#include "win32_backend.h"

namespace forms::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TApplication";

struct State {
  std::string title;
  HWND window = nullptr;
  HWND main_form = nullptr;
  std::vector<HWND> hidden_forms;  // the forms that minimising hid
};

State& Application() {
  static State state;
  return state;
}

BOOL CALLBACK HideForm(HWND window, LPARAM) {
  State& state = Application();
  if (::GetWindow(window, GW_OWNER) == state.window && ::IsWindowVisible(window)) {
    state.hidden_forms.push_back(window);
    ::ShowWindow(window, SW_HIDE);
  }
  return TRUE;
}

void HideForms() {
  ::EnumThreadWindows(::GetCurrentThreadId(), &HideForm, 0);
}

void ShowForms() {
  State& state = Application();
  for (HWND form : state.hidden_forms) {
    if (::IsWindow(form)) ::ShowWindow(form, SW_SHOWNA);
  }
  state.hidden_forms.clear();
}

void ActivateMainForm() {
  State& state = Application();
  if (state.main_form != nullptr && ::IsWindowVisible(state.main_form)) {
    ::SetForegroundWindow(state.main_form);
    ::SetActiveWindow(state.main_form);
  }
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  State& state = Application();
  switch (message) {
    case WM_SIZE:
      if (wparam == SIZE_MINIMIZED) {
        HideForms();
      } else if (wparam == SIZE_RESTORED) {
        ShowForms();
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_RESTORE) {
        const LRESULT result = ::DefWindowProcW(window, message, wparam, lparam);
        ActivateMainForm();
        return result;
      }
      break;
    case WM_ACTIVATE:
      // The keyboard belongs to the main form, not to a window without size.
      if (LOWORD(wparam) != WA_INACTIVE && !::IsIconic(window) && state.main_form != nullptr &&
          ::IsWindowVisible(state.main_form)) {
        ::SetActiveWindow(state.main_form);
        return 0;
      }
      break;
    case WM_CLOSE:
      if (state.main_form != nullptr) ::PostMessageW(state.main_form, WM_CLOSE, 0, 0);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wparam != FALSE) EndSession();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

void Register(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &Procedure;
  window_class.hInstance = instance;
  window_class.hIcon = ::LoadIconA(instance, "MAINICON");
  if (window_class.hIcon == nullptr) window_class.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
  // The task bar's entry shows the small picture of the icon.
  window_class.hIconSm = static_cast<HICON>(
      ::LoadImageA(instance, "MAINICON", IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                   ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  window_class.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  ::RegisterClassExW(&window_class);
}

}  // namespace

void SetApplicationTitle(std::string_view title) {
  State& state = Application();
  state.title = title;
  if (state.window != nullptr) ::SetWindowTextW(state.window, WideFromAnsi(state.title).c_str());
}

// Without size, at the screen's centre: a window the task bar lists but nobody
// sees (Wine's X11 driver gives an X window only to windows on the screen).
HWND ApplicationWindow() {
  State& state = Application();
  if (state.window == nullptr) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    Register(instance);
    state.window =
        ::CreateWindowExW(0, kClassName, WideFromAnsi(state.title).c_str(),
                          WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                          ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2,
                          0, 0, nullptr, nullptr, instance, nullptr);
  }
  return state.window;
}

void ShowApplicationWindow(HWND main_form) {
  State& state = Application();
  if (state.main_form == nullptr) state.main_form = main_form;
  if (state.window != nullptr && !::IsWindowVisible(state.window)) {
    ::ShowWindow(state.window, SW_SHOWNOACTIVATE);
  }
}

void MinimizeApplication() {
  if (HWND window = Application().window) ::ShowWindow(window, SW_MINIMIZE);
}

}  // namespace forms::win32
