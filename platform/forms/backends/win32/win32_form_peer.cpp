// A window with its controls on Win32: a window class per form class (named
// after it, "TForm1") and STATIC, EDIT and BUTTON child windows in the form's
// font, in the class library's focus order. They are Unicode windows: their
// texts pass as UTF-16 (WideFromAnsi, AnsiFromWide), and typed characters
// reach them unchanged by the system's ANSI code page.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "protokoll/rtl/exceptions.h"
#include "protokoll/rtl/format_settings.h"
#include "win32_backend.h"

namespace forms::win32 {
namespace {

// Child window ids start above IDOK and IDCANCEL, which the dialog-message
// handling sends for Enter and Esc.
constexpr int kFirstControlId = 100;

HINSTANCE Instance() {
  return ::GetModuleHandleW(nullptr);
}

// The windows of our forms, for the dialog-message handling.
std::set<HWND>& FormWindows() {
  static std::set<HWND> windows;
  return windows;
}

class ChildPeer : public ControlPeer {
 public:
  ChildPeer(TControl& control, HWND window) : control_(control), window_(window) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~ChildPeer() override {
    if (::IsWindow(window_)) ::DestroyWindow(window_);
  }

  std::string Text() const override {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window_)) + 1, L'\0');
    const int length = ::GetWindowTextW(window_, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return AnsiFromWide(text);
  }
  void SetText(std::string_view text) override {
    ::SetWindowTextW(window_, WideFromAnsi(text).c_str());
  }
  void SetBounds(int left, int top, int width, int height) override {
    ::MoveWindow(window_, left, top, width, height, TRUE);
  }
  virtual void SetFont(HFONT font) {
    ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }

  TControl& Control() const { return control_; }
  HWND Window() const { return window_; }
  static ChildPeer* Of(HWND window) {
    return reinterpret_cast<ChildPeer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  }

 protected:
  TControl& control_;
  HWND window_;
};

// A label is as wide as its text, so none of it is cut off, in every font
// it is given.
class LabelPeer final : public ChildPeer {
 public:
  using ChildPeer::ChildPeer;

  void SetText(std::string_view text) override {
    ::SetWindowTextW(window_, WideFromAnsi(text).c_str());
    FitText();
  }
  void SetFont(HFONT font) override {
    ChildPeer::SetFont(font);
    FitText();
  }

 private:
  void FitText() {
    std::wstring caption(static_cast<std::size_t>(::GetWindowTextLengthW(window_)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window_, caption.data(), static_cast<int>(caption.size()))));
    const HDC context = ::GetDC(window_);
    const HGDIOBJ before = ::SelectObject(
        context, reinterpret_cast<HGDIOBJ>(::SendMessageW(window_, WM_GETFONT, 0, 0)));
    RECT bounds{0, 0, 0, 0};
    ::DrawTextW(context, caption.c_str(), -1, &bounds, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(context, before);
    ::ReleaseDC(window_, context);
    RECT now;
    ::GetClientRect(window_, &now);
    if (bounds.right > now.right) {
      ::SetWindowPos(window_, nullptr, 0, 0, bounds.right, now.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
};

// An edit box selects its whole text when the keyboard or the program gives it
// the focus, not when a click does or when its window is active again.
class EditPeer final : public ChildPeer {
 public:
  EditPeer(TControl& control, HWND window) : ChildPeer(control, window) {
    system_procedure_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditPeer::Procedure)));
  }

  void FocusKeepingSelection() {
    keep_selection_ = true;
    ::SetFocus(window_);
    keep_selection_ = false;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = static_cast<EditPeer*>(Of(window));
    if (message == WM_LBUTTONDOWN) self->clicked_ = true;
    const LRESULT result =
        ::CallWindowProcW(self->system_procedure_, window, message, wparam, lparam);
    if (message == WM_SETFOCUS && !self->clicked_ && !self->keep_selection_) {
      ::SendMessageW(window, EM_SETSEL, 0, -1);
    }
    if (message == WM_LBUTTONDOWN) self->clicked_ = false;
    return result;
  }

  WNDPROC system_procedure_ = nullptr;
  bool clicked_ = false;
  bool keep_selection_ = false;
};

// Without a window there is nothing the user can do: under Wine with no X
// display, for one. Said on the standard error, and the program ends through
// the last resort with exit code 1.
[[noreturn]] void CannotCreateWindow() {
  const DWORD error = ::GetLastError();
  const std::string name = SystemToolkit().ModuleName();
  char reason[48] = "";
  if (error != 0) std::snprintf(reason, sizeof reason, " (system error %lu)", error);
  std::fprintf(stderr,
               "%s: cannot create a window%s; under Wine this needs an X display: set "
               "DISPLAY, or start it under xvfb-run\n",
               name.c_str(), reason);
  std::fflush(stderr);
  throw rtl::Exception("Das Fenster kann nicht erzeugt werden");
}

class Win32FormPeer final : public FormPeer {
 public:
  explicit Win32FormPeer(TForm& form) : form_(form) {
    const std::wstring class_name = RegisterWindowClass();
    window_ = ::CreateWindowExW(0, class_name.c_str(), WideFromAnsi(form.Caption()).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, form.Left(), form.Top(),
                                form.Width(), form.Height(), ApplicationWindow(), nullptr,
                                Instance(), this);
    if (window_ == nullptr) CannotCreateWindow();
    FormWindows().insert(window_);
    // Made on a monitor of another resolution than the system's: scaled to
    // it before its controls are made.
    if (const int dpi = WindowPixelsPerInch(window_); dpi != form_.PixelsPerInch()) {
      form_.ChangeResolution(dpi);
      ::SetWindowPos(window_, nullptr, 0, 0, form_.Width(), form_.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  ~Win32FormPeer() override {
    FormWindows().erase(window_);
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }

  void SetCaption(std::string_view caption) override {
    ::SetWindowTextW(window_, WideFromAnsi(caption).c_str());
  }

  std::unique_ptr<ControlPeer> CreateControl(TControl& control) override {
    const int id = kFirstControlId + next_id_++;
    const wchar_t* system_class = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extended_style = 0;
    if (dynamic_cast<TEdit*>(&control) != nullptr) {
      system_class = L"EDIT";
      style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
      extended_style = WS_EX_CLIENTEDGE;
    } else if (dynamic_cast<TButton*>(&control) != nullptr) {
      system_class = L"BUTTON";
      style |= WS_TABSTOP | BS_PUSHBUTTON;
    } else {
      style |= SS_LEFT;
    }
    const HWND child =
        ::CreateWindowExW(extended_style, system_class, L"", style, control.Left(), control.Top(),
                          control.Width(), control.Height(), window_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(form_.Font())), FALSE);

    std::unique_ptr<ChildPeer> peer;
    if (system_class == std::wstring_view(L"EDIT")) {
      peer = std::make_unique<EditPeer>(control, child);
    } else if (system_class == std::wstring_view(L"BUTTON")) {
      peer = std::make_unique<ChildPeer>(control, child);
    } else {
      peer = std::make_unique<LabelPeer>(control, child);
    }
    peer->SetText(control.GetText());
    return peer;
  }

  // Each control that takes the focus goes below the one before it: the
  // dialog-message handling moves the focus in that order.
  void Show(const std::vector<TControl*>& focus_order) override {
    for (const TControl* control : focus_order) {
      ::SetWindowPos(WindowOf(*control), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ShowApplicationWindow(window_);
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::UpdateWindow(window_);
    ::SetForegroundWindow(window_);
    if (!focus_order.empty()) {
      const HWND first = WindowOf(*focus_order.front());
      if (::GetFocus() != first) ::SetFocus(first);
    }
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      ::SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32FormPeer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
    return self->Handle(window, message, wparam, lparam);
  }

 private:
  std::wstring RegisterWindowClass() {
    static std::set<std::wstring> registered;
    const std::wstring name = WideFromAnsi(form_.Class().name);
    if (registered.insert(name).second) {
      WNDCLASSEXW window_class{};
      window_class.cbSize = sizeof window_class;
      window_class.style = CS_DBLCLKS;
      window_class.lpfnWndProc = &Win32FormPeer::Procedure;
      window_class.hInstance = Instance();
      // The program's icon; without one, the system's standard application icon.
      window_class.hIcon = ::LoadIconA(Instance(), "MAINICON");
      if (window_class.hIcon == nullptr) window_class.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
      window_class.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
      window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      window_class.lpszClassName = name.c_str();
      ::RegisterClassExW(&window_class);
    }
    return name;
  }

  static HWND WindowOf(const TControl& control) {
    return static_cast<ChildPeer*>(control.Peer())->Window();
  }

  // A control given to the window after it was shown has no window of its own.
  HWND FirstInFocusOrder() const {
    for (const TControl* control : FocusOrder(form_)) {
      if (control->Peer() != nullptr) return WindowOf(*control);
    }
    return nullptr;
  }

  // The font and the controls at `pixels_per_inch`, from the design, each
  // control in the new font.
  void ChangeResolution(int pixels_per_inch) {
    form_.ChangeResolution(pixels_per_inch);
    const HFONT font = FontFor(form_.Font());
    for (const TControl* control : form_.Controls()) {
      if (auto* peer = static_cast<ChildPeer*>(control->Peer())) peer->SetFont(font);
    }
  }

  ChildPeer* ChildOf(HWND window) const {
    return window != nullptr && ::GetParent(window) == window_ ? ChildPeer::Of(window) : nullptr;
  }

  // Back to the control that had the focus, as it was; the first one in tab
  // order, with its whole text, when none had it yet.
  void RestoreFocus() {
    if (ChildPeer* peer = ChildOf(focused_); peer != nullptr && ::IsWindowVisible(focused_)) {
      if (auto* edit = dynamic_cast<EditPeer*>(peer)) {
        edit->FocusKeepingSelection();
      } else {
        ::SetFocus(focused_);
      }
    } else if (HWND first = FirstInFocusOrder()) {
      ::SetFocus(first);
    }
  }

  LRESULT Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED) {
          ChildPeer* peer = ChildOf(reinterpret_cast<HWND>(lparam));
          auto* button = peer ? dynamic_cast<TButton*>(&peer->Control()) : nullptr;
          if (button != nullptr) RunGuarded([button] { button->Click(); });
        }
        return 0;
      case DM_GETDEFID:
        // Enter presses the button that has the focus; elsewhere it presses
        // nothing, as no button is the window's default button.
        if (ChildPeer* peer = ChildOf(::GetFocus());
            peer != nullptr && dynamic_cast<TButton*>(&peer->Control()) != nullptr) {
          return MAKELRESULT(::GetDlgCtrlID(peer->Window()), DC_HASDEFID);
        }
        return 0;
      case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
          if (ChildOf(::GetFocus()) != nullptr) focused_ = ::GetFocus();
        } else {
          RestoreFocus();
        }
        return 0;
      case WM_SETFOCUS:
        RestoreFocus();
        return 0;
      case WM_CLOSE:
        RunGuarded([this] { form_.Close(); });
        return 0;
      case WM_SYSCOMMAND:
        // The form's minimise box minimises the program, as its task bar
        // entry does.
        if ((wparam & 0xFFF0) == SC_MINIMIZE) {
          MinimizeApplication();
          return 0;
        }
        break;
      case WM_QUERYENDSESSION:
        return TRUE;
      case WM_ENDSESSION:
        if (wparam != FALSE) EndSession();
        return 0;
      case WM_DPICHANGED: {
        // Moved to a monitor of another resolution, or its setting changed:
        // the resolution in wparam (the same across and down), and the
        // window's rectangle at it, which the system suggests, in lparam.
        ChangeResolution(HIWORD(wparam));
        const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
        ::SetWindowPos(window, nullptr, suggested.left, suggested.top,
                       suggested.right - suggested.left, suggested.bottom - suggested.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        form_.SetLeft(suggested.left);
        form_.SetTop(suggested.top);
        form_.SetWidth(suggested.right - suggested.left);
        form_.SetHeight(suggested.bottom - suggested.top);
        return 0;
      }
      case WM_WININICHANGE:
        // The regional settings may have changed: the formats are read again
        // before the message is handled as usual.
        rtl::ReloadFormatSettings();
        break;
      default:
        break;
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
  }

  TForm& form_;
  HWND window_ = nullptr;
  HWND focused_ = nullptr;
  int next_id_ = 0;
};

}  // namespace

std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<Win32FormPeer>(form);
}

bool HandleDialogMessage(MSG& message) {
  if (message.hwnd == nullptr) return false;
  const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  return FormWindows().count(root) != 0 && ::IsDialogMessageW(root, &message);
}

}  // namespace forms::win32
