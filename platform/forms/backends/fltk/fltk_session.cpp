// The connection to the X display, and the ends of a session: log-off and
// shut-down arrive as SIGTERM (or SIGHUP), the end of the display as an I/O
// error of the connection. Each ends the program through EndSession.
#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fltk_backend.h"

namespace forms::fltk {
namespace {

int signal_pipe[2] = {-1, -1};
bool display_lost = false;

// Only what is safe in a signal handler: one write to the pipe, which the event
// loop watches.
void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

void OnSignalPipe(int, void*) {
  EndSession();
}

// Xlib ends the process when this returns; it does not return.
int OnDisplayLost(Display*) {
  display_lost = true;
  EndSession();
}

}  // namespace

std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0) return {};
  return std::string(path, static_cast<std::size_t>(length));
}

void OpenDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::string path = ProgramPath();
    if (path.empty()) path = "program";
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const char* wanted = std::getenv("DISPLAY");
    const std::string problem = wanted == nullptr || *wanted == '\0'
                                    ? std::string("no display (DISPLAY is not set)")
                                    : "cannot open the display " + std::string(wanted);
    std::fprintf(stderr,
                 "%s: %s; start it in a desktop session, or without one under Xvfb: "
                 "sudo apt-get install xvfb, then xvfb-run %s\n",
                 name.c_str(), problem.c_str(), path.c_str());
    std::exit(1);
  }
  fl_open_display(display);
}

void InstallSessionEnd() {
  if (pipe(signal_pipe) == 0) {
    for (const int fd : signal_pipe) {
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    Fl::add_fd(signal_pipe[0], FL_READ, &OnSignalPipe);
  }
  // After the display is open: FLTK installs a handler of its own there.
  XSetIOErrorHandler(&OnDisplayLost);
}

bool DisplayLost() {
  return display_lost;
}

int DesktopPixelsPerInch() {
  static const int dpi = [] {
    const char* resources = fl_display ? XResourceManagerString(fl_display) : nullptr;
    if (resources == nullptr) return 96;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    int found = 96;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
      const int parsed = static_cast<int>(std::strtod(value.addr, nullptr) + 0.5);
      if (parsed >= 48 && parsed <= 480) found = parsed;
    }
    XrmDestroyDatabase(database);
    return found;
  }();
  return dpi;
}

}  // namespace forms::fltk
