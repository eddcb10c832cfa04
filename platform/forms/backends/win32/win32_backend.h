// The Win32 back end of the class library, for the 32-bit Windows program.
//
// Implements:
// - [x] top-level windows of a window class per form class, at their stored
//       position and outer size
// - [x] the program's icon "MAINICON" (the system's application icon without
//       one)
// - [x] labels (STATIC, as wide as their text), single-line edit boxes (EDIT)
//       and push buttons (BUTTON), in the system's visual style where the
//       program's manifest asks for Common Controls 6 (the test program's does)
// - [x] the form's font: CreateFontW at its scaled height, in the Western
//       character set; "MS Sans Serif" where the bitmap font has that size,
//       else its TrueType face "Microsoft Sans Serif"
// - [x] every text to and from the windows in UTF-16, converted from and to
//       Windows-1252 whatever the system's ANSI code page (win32_text.cpp)
// - [x] Tab in the class library's focus order (the controls' Z order), the
//       first control of it focused when the window is shown or active again
// - [x] Enter on a focused button and Esc through the dialog-message handling;
//       Esc and Enter in the edit box do nothing
// - [x] an edit box selects its whole text when the keyboard or the program
//       gives it the focus
// - [x] the message boxes through MessageBoxW (types 0, 0x10 and 0x2010)
// - [x] the scaling of windows to the resolution of their monitor, as the
//       manifest makes the program per-monitor DPI aware (version 2): at start
//       (GetDpiForWindow where user32 has it, else LOGPIXELSY) and on
//       WM_DPICHANGED, to the rectangle the system suggests, the font and the
//       controls scaled again from the design
// - [x] the close box and system menu through WM_CLOSE
// - [x] WM_QUERYENDSESSION answered yes, WM_ENDSESSION ending the program with
//       exit code 0
// - [x] WM_WININICHANGE reading the locale's formats again
// - [x] the program file's name through GetModuleFileNameW (at most 255
//       characters), the title's lower case through CharLowerBuffW
// - [x] the application's window, captioned with the title and owning every
//       form, as the program's task bar entry (minimise and restore act on the
//       forms)
// - [x] a form that cannot be made (no display under Wine) said on the
//       standard error, ending the program through the last resort with exit
//       code 1
//
// Lacks:
// - [ ] the default-button look of a focused button
// - [ ] accelerator handling beyond what the system controls do themselves
// - [ ] minimising from the entry of a shell that minimises only the
//       foreground window itself (Wine's: there the form's minimise box and
//       the entry's restore work)
// - [ ] an application's window without an X window: Wine's X11 driver still
//       maps one of 1 x 1 pixels for it
//
// Below: what the files of the back end share. Win32 types stay in this folder.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Names of the class library that windows.h would turn into its A/W macros.
#undef MessageBox
#undef RegisterClass

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "forms/toolkit.h"

namespace forms {
class TFont;
}

namespace forms::win32 {

// The class library's Windows-1252 text as UTF-16 for the W functions, and
// back by the rule that the Linux build applies to typed text
// (rtl::AnsiFromUtf8).
std::wstring WideFromAnsi(std::string_view ansi);
std::string AnsiFromWide(std::wstring_view wide);

// The font for `font`, made once per distinct setting and kept while the
// program runs (windows share it).
HFONT FontFor(const TFont& font);
// The height of a line of text in that font on the screen, pixels.
int LineHeight(const TFont& font);
// The screen's resolution, pixels per inch: the system's, as GetDeviceCaps
// gives it.
int ScreenPixelsPerInch();
// The resolution of the monitor that `window` is on, where the system says it
// (Windows 10 from 1607); else the screen's.
int WindowPixelsPerInch(HWND window);

// The application's window, made on first use: it owns the forms and stands
// for the program on the task bar, captioned with the title.
HWND ApplicationWindow();
void SetApplicationTitle(std::string_view title);
// Lists the application's window on the task bar as the first form, the main
// one, shows.
void ShowApplicationWindow(HWND main_form);
// The program goes to the task bar: the application's window minimises, the
// forms hide.
void MinimizeApplication();

std::unique_ptr<FormPeer> CreateFormPeer(TForm& form);
// True when `message` is a key message for a window of ours that moves the
// focus between its controls or presses a button (IsDialogMessage); it has
// then been handled.
bool HandleDialogMessage(MSG& message);

// MessageBoxW with the type of `kind`; while it is open the thread's other
// top-level windows take no input.
void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxKind kind);

// Runs an event handler as the handling of one message (TApplication::Guard).
void RunGuarded(const std::function<void()>& handler);

}  // namespace forms::win32
