// The Win32 back end's toolkit: the message loop, the program file, the
// system's lower case, and the screen's resolution and text heights.
#include <exception>
#include <string>
#include <utility>

#include "forms/application.h"
#include "forms/form.h"
#include "win32_backend.h"
// After windows.h, which it builds on.
#include <commctrl.h>

namespace forms {
namespace win32 {
namespace {

// An exception that escaped a handler while no application guards it: it may
// not cross the system's frames, so it leaves the message loop instead.
std::exception_ptr pending_exception;

class Win32Toolkit final : public Toolkit {
 public:
  // The buttons, edit boxes and labels of Common Controls 6, which the
  // program's manifest asks for: registered before the first window needs
  // them, as that library wants it.
  Win32Toolkit() {
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
  }

  std::unique_ptr<FormPeer> CreateForm(TForm& form) override { return CreateFormPeer(form); }

  void RunMessageLoop() override {
    MSG message;
    // The W functions, so that a typed character reaches the Unicode windows
    // as it is, not through the system's ANSI code page.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (!HandleDialogMessage(message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
      }
      if (pending_exception) std::rethrow_exception(std::exchange(pending_exception, nullptr));
    }
  }

  void Quit() override { ::PostQuitMessage(0); }

  void SetApplicationTitle(std::string_view title) override { win32::SetApplicationTitle(title); }

  void MessageBox(std::string_view caption, std::string_view text, MessageBoxKind kind) override {
    ShowMessageBox(caption, text, kind);
  }

  // At most 255 characters, as the class library has always taken it; in
  // Windows-1252 under every code page, as the title is.
  std::string ModuleFileName() override {
    wchar_t path[256];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, 256);
    return AnsiFromWide(std::wstring_view(path, length < 256 ? length : 255));
  }

  // Windows-1252's lower case, which the system's ANSI code page would not
  // give under another code page.
  std::string LowerCase(std::string_view text) const override {
    std::wstring lower = WideFromAnsi(text);
    if (!lower.empty()) ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    return AnsiFromWide(lower);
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
