// The yardstick of the start-up benchmark: the least an FLTK program does to
// put a window on the screen. Same size as the test window, nothing inside.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

int main() {
  Fl_Window window(587, 155, "minimal window");
  window.end();
  window.show();
  return Fl::run();
}
