// What tells the window manager that a message box is a dialog box of the
// window it belongs to (ICCCM's WM_TRANSIENT_FOR, EWMH's window type, the
// Motif hints for its frame), so that it stays above that window, carries
// neither a minimise nor a maximise button, and never leaves the program
// without a visible window.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "fltk_backend.h"

namespace forms::fltk {
namespace {

// _MOTIF_WM_HINTS: which fields count, then the functions and the frame's
// decorations that the window manager offers.
constexpr long kHintsFunctions = 1, kHintsDecorations = 2;
constexpr long kFunctionMove = 4, kFunctionClose = 32;
constexpr long kDecorationBorder = 2, kDecorationTitle = 8, kDecorationMenu = 16;

Atom Intern(const char* name) {
  return XInternAtom(fl_display, name, False);
}

// FLTK names as the owner the window shown before this one; here the owner
// is the one given, or none.
void SetDialogHints(Window window, const Fl_Window* owner) {
  if (owner != nullptr && fl_xid(owner) != 0) {
    XSetTransientForHint(fl_display, window, fl_xid(owner));
  } else {
    XDeleteProperty(fl_display, window, XA_WM_TRANSIENT_FOR);
  }
  const Atom dialog = Intern("_NET_WM_WINDOW_TYPE_DIALOG");
  XChangeProperty(fl_display, window, Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
  const long hints[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
                         kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
  const Atom motif = Intern("_MOTIF_WM_HINTS");
  XChangeProperty(fl_display, window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

}  // namespace

// FLTK maps a window as it shows it. The server stays grabbed until the hints
// are there too, so the window manager, which reads them when it is asked to
// map the window, never finds the window without them.
void ShowAsDialog(Fl_Window& box, const Fl_Window* owner) {
  XGrabServer(fl_display);
  box.show();
  if (const Window window = fl_xid(&box); window != 0) SetDialogHints(window, owner);
  XUngrabServer(fl_display);
  XFlush(fl_display);
}

}  // namespace forms::fltk
