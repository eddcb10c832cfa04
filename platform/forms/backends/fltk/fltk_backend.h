// The FLTK 1.3 back end of the class library, for Linux and other X11 systems.
//
// Implements:
// - [x] top-level windows at their stored position and outer size, the frame
//       estimated as Windows' classic sizeable frame
// - [x] the program's icon "MAINICON" (.ico bytes), and WM_CLASS named after
//       the program file
// - [x] labels (Fl_Box, drawn from their left edge), single-line edit boxes
//       (Fl_Input) and push buttons (Fl_Button)
// - [x] the window's font mapped to an installed face at its pixel height
//       (MS Sans Serif to Liberation Sans)
// - [x] Tab in the class library's focus order, the first control of it
//       focused at the start
// - [x] Esc leaves a window open; Enter in an edit box does nothing; Space or
//       Enter presses the focused button
// - [x] an edit box selects its whole text when the keyboard or the program
//       gives it the focus
// - [x] the simple message box and the stop box: modal dialog boxes of the
//       active window (the last resort's of none), centred, word-wrapped at
//       half the screen's width, wide enough for their caption in a title bar
// - [x] the scaling of windows on desktops of another resolution (Xft.dpi)
// - [x] log-off and shut-down as SIGTERM or SIGHUP, and the loss of the
//       display, ending the program with exit code 0
// - [x] no display said on the standard error, with exit code 1
// - [x] the program file through /proc/self/exe, its directory ending at "/"
//       or "\"
// - [x] the title's lower case as Windows makes it for its Western code page
//       (the class library's own table)
//
// Lacks:
// - [ ] underlined and struck-out fonts
// - [ ] a message box without a minimise button under window managers that
//       keep one on every window (openbox): a minimised box comes back at once
//       with its owner
// - [ ] a system menu of its own (the window manager's menu and boxes stand
//       for it, message boxes included)
// - [ ] the real frame size (the window manager's decoration is not read back)
// - [ ] moving or resizing a shown window from code
// - [ ] colours other than black, white and the button face for the system
//       colours
// - [ ] picture entries of .ico files stored as PNG
//
// Below: what the files of the back end share. FLTK types stay in this folder.
#pragma once

#include <FL/Enumerations.H>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "forms/toolkit.h"

class Fl_RGB_Image;
class Fl_Window;

namespace forms {
class TFont;
}

namespace forms::fltk {

// The program file as the kernel names it (UTF-8); empty if it cannot tell.
std::string ProgramPath();
// Opens the display named by DISPLAY. Without one, says so in one line on the
// standard error, with how to get one, and ends the program with exit code 1.
void OpenDisplay();
// SIGTERM and SIGHUP (log-off, shut-down, a closed terminal) and the loss of the
// display end the program at once through EndSession.
void InstallSessionEnd();
// True once the display connection is gone: nothing may talk to it any more.
bool DisplayLost();
// The resolution the desktop asks for (the Xft.dpi setting), else 96.
int DesktopPixelsPerInch();

// The face that stands for the sans-serif Windows faces ("MS Sans Serif");
// FL_BOLD and FL_ITALIC may be added to it.
Fl_Font SansSerifFace();

struct FontChoice {
  Fl_Font face = FL_HELVETICA;
  Fl_Fontsize size = 11;
  Fl_Color color = FL_BLACK;
};
// The installed face nearest to `font` at its pixel height.
FontChoice ChooseFont(const TFont& font);
// The height of a line of text in that face, pixels.
int LineHeight(const FontChoice& font);
// The font of the message boxes: the window font's face, 11 pixels at 96 dpi.
FontChoice MessageFont();

std::unique_ptr<FormPeer> CreateFormPeer(TForm& form);
// Shows `box` as a dialog box of `owner` (none: nullptr), without minimise
// and maximise buttons.
void ShowAsDialog(Fl_Window& box, const Fl_Window* owner);
void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxKind kind);

// The program's icon from its resource "MAINICON", or nullptr without one.
const Fl_RGB_Image* ProgramIcon();

// Runs an event handler as the handling of one message (TApplication::Guard).
void RunGuarded(const std::function<void()>& handler);

// Text for a widget's label: UTF-8, with FLTK's symbol mark '@' made literal.
std::string LabelText(std::string_view ansi);

}  // namespace forms::fltk
