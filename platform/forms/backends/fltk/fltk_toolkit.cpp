// The FLTK 1.3 back end of the class library, for Linux and other X11 systems.
//
// Implements: top-level windows at their stored position and outer size (the
// frame estimated as Windows' classic sizeable frame), with the program's
// icon "MAINICON" (.ico bytes) and WM_CLASS named after the program file;
// labels (Fl_Box, drawn from their left edge), single-line edit boxes
// (Fl_Input) and push buttons (Fl_Button) with the window's font mapped to an
// installed face at its pixel height (MS Sans Serif to Liberation Sans); Tab
// order; Esc leaves a window open; Enter in an edit box does nothing; Space or
// Enter presses the focused button; an edit box selects its whole text when
// the keyboard or the program gives it the focus; the simple message box and
// the stop box (modal dialog boxes of the active window, the last resort's of
// none, centred, word-wrapped at half the screen's width, wide enough for
// their caption in a window manager's title bar); the scaling of windows on desktops
// of another resolution (Xft.dpi); log-off and shut-down as SIGTERM or SIGHUP,
// and the loss of the display, ending the program with exit code 0.
//
// Lacks: underlined and struck-out fonts; a message box without a minimise
// button under window managers that keep one on every window (openbox): there
// a minimised box comes back at once with its owner; a system menu of its own (the window
// manager's menu and boxes stand for it, message boxes included); the real
// frame size (the window manager's decoration is not read back); moving or
// resizing a shown window from code; colours other than black, white and the
// button face for the system colours; picture entries of .ico files stored as
// PNG.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <unistd.h>

#include <climits>
#include <string>

#include "fltk_backend.h"
#include "forms/application.h"
#include "forms/form.h"
#include "rtl/text.h"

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
    const std::string path = rtl::Utf8FromAnsi(ModuleFileName());
    const std::string name = path.substr(path.find_last_of('/') + 1);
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

  // The program file as the kernel names it.
  std::string ModuleFileName() override {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0) return {};
    return rtl::AnsiFromUtf8(std::string_view(path, static_cast<std::size_t>(length)));
  }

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
