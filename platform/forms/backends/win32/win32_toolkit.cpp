// The Win32 back end of the class library, for the 32-bit Windows program.
//
// Implements: top-level windows of a window class per form class, at their
// stored position and outer size, with the program's icon "MAINICON" (the
// system's application icon without one); labels (STATIC, as wide as their
// text), single-line edit boxes (EDIT) and push buttons (BUTTON) in the form's
// font (CreateFontA, "MS Sans Serif" at its scaled height); Tab order, Enter on
// a focused button and Esc through the dialog-message handling (Esc and Enter
// in the edit box do nothing); an edit box selects its whole text when the
// keyboard or the program gives it the focus; the message boxes through
// MessageBoxA (types 0, 0x10 and 0x2010); the scaling of windows on screens of
// another resolution (LOGPIXELSY, GetTextMetricsA); the close box and system
// menu through WM_CLOSE; WM_QUERYENDSESSION answered yes and WM_ENDSESSION
// ending the program with exit code 0; WM_WININICHANGE reading the locale's
// formats again; the program file's name through GetModuleFileNameA; the
// application's window, captioned with the title and owning every form, as
// the program's task bar entry (minimise and restore act on the forms); a
// form that cannot be made (no display under Wine) said on the standard error
// and ending the program through the last resort with exit code 1.
//
// Lacks: the default-button look of a focused button; underlined accelerator
// handling beyond what the system controls do themselves; minimising from the
// entry of a shell that minimises only the foreground window itself (Wine's:
// there the form's minimise box and the entry's restore work); Wine's X11
// driver still maps an X window of 1 x 1 pixels for the application's window.
#include <exception>
#include <string>
#include <utility>

#include "forms/application.h"
#include "forms/form.h"
#include "win32_backend.h"

namespace forms {
namespace win32 {
namespace {

// An exception that escaped a handler while no application guards it: it may
// not cross the system's frames, so it leaves the message loop instead.
std::exception_ptr pending_exception;

class Win32Toolkit final : public Toolkit {
 public:
  std::unique_ptr<FormPeer> CreateForm(TForm& form) override { return CreateFormPeer(form); }

  void RunMessageLoop() override {
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
      if (!HandleDialogMessage(message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
      }
      if (pending_exception) std::rethrow_exception(std::exchange(pending_exception, nullptr));
    }
  }

  void Quit() override { ::PostQuitMessage(0); }

  void SetApplicationTitle(std::string_view title) override { win32::SetApplicationTitle(title); }

  void MessageBox(std::string_view caption, std::string_view text, MessageBoxKind kind) override {
    ShowMessageBox(caption, text, kind);
  }

  // At most 255 characters, as the class library has always taken it.
  std::string ModuleFileName() override {
    char path[256];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length < sizeof path ? length : sizeof path - 1);
  }

  std::string LowerCase(std::string_view text) const override {
    std::string lower(text);
    if (!lower.empty()) ::CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
    return lower;
  }

  int ScreenPixelsPerInch() override { return win32::ScreenPixelsPerInch(); }

  int TextHeight(const TFont& font) override { return LineHeight(font); }
};

}  // namespace

void RunGuarded(const std::function<void()>& handler) {
  if (Application != nullptr) {
    Application->Guard(handler);
    return;
  }
  try {
    handler();
  } catch (...) {
    if (!pending_exception) pending_exception = std::current_exception();
  }
}

}  // namespace win32

Toolkit& SystemToolkit() {
  static win32::Win32Toolkit toolkit;
  return toolkit;
}

}  // namespace forms
