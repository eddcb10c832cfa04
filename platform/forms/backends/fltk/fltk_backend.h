// What the files of the FLTK back end share. FLTK types stay in this folder.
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
