// The FLTK back end's toolkit: the display, the message loop, the program
// file, and the screen's resolution and text heights.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <string>

#include "fltk_backend.h"
#include "forms/application.h"
#include "forms/form.h"
#include "protokoll/rtl/text.h"

namespace forms {
namespace fltk {
namespace {

class FltkToolkit final : public Toolkit {
 public:
  FltkToolkit() {
    OpenDisplay();
    InstallSessionEnd();
    // WM_CLASS, by which desktops name and group the program's windows and
    // find its desktop entry: the program file's name, and as the class the
    // same capitalised ("protokolltest", "Protokolltest").
    const std::string name = rtl::Utf8FromAnsi(ModuleName());
    if (!name.empty()) Fl_Window::default_xclass(name.c_str());
  }

  std::unique_ptr<FormPeer> CreateForm(TForm& form) override { return CreateFormPeer(form); }

  void RunMessageLoop() override {
    while (!quit_) Fl::wait();
  }

  void Quit() override { quit_ = true; }

  void MessageBox(std::string_view caption, std::string_view text, MessageBoxKind kind) override {
    ShowMessageBox(caption, text, kind);
  }

  std::string ModuleFileName() override { return rtl::AnsiFromUtf8(ProgramPath()); }

  std::string_view PathDelimiters() const override { return "\\/"; }

  int ScreenPixelsPerInch() override { return DesktopPixelsPerInch(); }

  int TextHeight(const TFont& font) override { return LineHeight(ChooseFont(font)); }

 private:
  bool quit_ = false;
};

}  // namespace

void RunGuarded(const std::function<void()>& handler) {
  if (Application != nullptr) {
    Application->Guard(handler);
  } else {
    handler();
  }
}

std::string LabelText(std::string_view ansi) {
  std::string utf8 = rtl::Utf8FromAnsi(ansi);
  for (std::size_t at = utf8.find('@'); at != std::string::npos; at = utf8.find('@', at + 2)) {
    utf8.insert(at, 1, '@');
  }
  return utf8;
}

}  // namespace fltk

Toolkit& SystemToolkit() {
  static fltk::FltkToolkit toolkit;
  return toolkit;
}

}  // namespace forms

// For builds with LeakSanitizer: the font cache that FLTK keeps through Xft
// and fontconfig lives until the process ends and is not this program's leak.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libXft.so\nleak:libX11.so\n";
}
