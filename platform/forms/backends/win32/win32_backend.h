// What the files of the Win32 back end share. Win32 types stay in this folder.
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
#include <string_view>

#include "forms/toolkit.h"

namespace forms {
class TFont;
}

namespace forms::win32 {

// The font for `font`, made once per distinct setting and kept while the
// program runs (windows share it).
HFONT FontFor(const TFont& font);
// The height of a line of text in that font on the screen, pixels.
int LineHeight(const TFont& font);
// The screen's resolution, pixels per inch.
int ScreenPixelsPerInch();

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

// MessageBoxA with the type of `kind`; while it is open the thread's other
// top-level windows take no input.
void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxKind kind);

// Runs an event handler as the handling of one message (TApplication::Guard).
void RunGuarded(const std::function<void()>& handler);

}  // namespace forms::win32
