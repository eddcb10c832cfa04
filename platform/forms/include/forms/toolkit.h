// The seam between the class library and a windowing toolkit. One back end per
// windowing system implements it (backends/fltk, backends/win32); tests install
// a recording one with SetToolkit. Text crosses this seam as Windows-1252.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class TForm;
class TControl;
class TFont;

enum class MessageBoxKind {
  kMessage,           // ShowMessage: no icon, one OK
  kStop,              // the default exception display: stop icon, one OK (type 0x10)
  kApplicationError,  // the last resort: owner none, stop icon, task-modal (type 0x2010)
};

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void SetCaption(std::string_view caption) = 0;
  // Makes the toolkit's control for `control`, a child of this window.
  virtual std::unique_ptr<ControlPeer> CreateControl(TControl& control) = 0;
  // Shows the window. Tab moves through `focus_order` (see FocusOrder), and
  // the first of it has the focus.
  virtual void Show(const std::vector<TControl*>& focus_order) = 0;
};

class Toolkit {
 public:
  virtual ~Toolkit() = default;
  virtual std::unique_ptr<FormPeer> CreateForm(TForm& form) = 0;
  // Takes messages until Quit is asked for, then returns.
  virtual void RunMessageLoop() = 0;
  virtual void Quit() = 0;
  // Shows a modal box and returns when it has been closed.
  virtual void MessageBox(std::string_view caption, std::string_view text, MessageBoxKind kind) = 0;
  // The application's title, which the toolkit may show for the program as a
  // whole (the Windows task bar does).
  virtual void SetApplicationTitle(std::string_view) {}
  // The full path of the program file, Windows-1252.
  virtual std::string ModuleFileName() = 0;
  // The characters that end a directory in ModuleFileName: "\\" on Windows.
  virtual std::string_view PathDelimiters() const { return "\\"; }
  // The program file's name without its directory:
  //   "C:\TOOLS\TESTAPP.EXE" => "TESTAPP.EXE"
  std::string ModuleName();
  // Lower-cases Windows-1252 text as the system does. By default as Windows
  // does for its Western code page; a back end on Windows asks the system.
  virtual std::string LowerCase(std::string_view text) const;

  // The screen's resolution in pixels per inch, for the scaling of windows
  // designed at another one; 96 where the toolkit cannot tell.
  virtual int ScreenPixelsPerInch() { return 96; }
  // The height of a line of text in `font` as the toolkit draws it, pixels.
  // By default the proportions of the design font: 13 pixels for 11.
  virtual int TextHeight(const TFont& font);
};

// The toolkit in use: the windowing system's unless a test installed another.
Toolkit& CurrentToolkit();
Toolkit* SetToolkit(Toolkit* toolkit);
// The windowing system's own back end.
Toolkit& SystemToolkit();

// For the back ends: the user logs off, the system shuts down or the display
// goes away. Ends the program at once, from wherever the thread takes messages,
// by the normal end: the application's clean-up, then exit code 0.
[[noreturn]] void EndSession();

}  // namespace forms
