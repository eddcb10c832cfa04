// startup_probe: how long a program takes from its start until its first window
// is mapped, and how much memory it holds once the window is shown.
//
//   startup_probe [--runs N] [--locale LOCALE] NAME=PROGRAM NAME=PROGRAM ...
//
// It starts an Xvfb display of its own, then runs the programs in turn, N times
// each (default 20), interleaved so that a slow phase of the machine hits all of
// them alike. Each run starts in a fresh temporary working directory, in the C
// locale unless --locale names another: in a UTF-8 locale FLTK's own start-up
// loads the input method's compose tables, which protokolltest, opening the
// display itself, skips, and the comparison would no longer be like for like.
//
// The time runs from just before the fork to the MapNotify of the program's
// top-level window, which the probe sees on the root window as the X server
// maps it. The memory is VmRSS from /proc/PID/status once the program has had
// time to draw. Afterwards the program gets SIGTERM.
//
// It prints a line per program (medians), and for the first two programs
//   startup ratio (FIRST/SECOND): X.XX
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the program may draw after being mapped before its memory is read.
constexpr auto kSettleTime = std::chrono::milliseconds(300);
constexpr auto kMapTimeout = std::chrono::seconds(20);

struct Program {
  std::string name;
  std::string path;
  std::vector<double> map_ms;
  std::vector<double> rss_kib;
};

[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Starts Xvfb on a free display number (it picks one and tells it through
// -displayfd) and points DISPLAY at it.
pid_t StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) Fail("pipe failed");
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Xvfb reports every display number it finds taken; only its failure matters.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    // -noreset: a server that resets after each program ends refuses the next
    // one's connection for a moment.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1024x768x24",
           "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) Fail("Xvfb did not start (is it installed?)");
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return pid;
}

std::optional<double> ResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr);
  }
  return std::nullopt;
}

enum class MapResult { kMapped, kEnded, kTimedOut };

// Waits for the first top-level window to be mapped, or for the program to end.
MapResult WaitForMap(Display* display, pid_t pid, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return MapResult::kMapped;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return MapResult::kEnded;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 5);
  }
  return MapResult::kTimedOut;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void MeasureOnce(Display* display, const std::string& locale, Program& program) {
  char pattern[] = "/tmp/startup-probe.XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail("mkdtemp failed");
  const std::filesystem::path directory = pattern;

  XSync(display, True);  // forget the events of earlier runs
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("LC_ALL", locale.c_str(), 1);
    execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const MapResult result = WaitForMap(display, pid, start + kMapTimeout);
  const auto end = Clock::now();
  if (result == MapResult::kEnded) Fail(program.name + ": ended before it mapped a window");
  if (result == MapResult::kTimedOut) {
    Stop(pid);
    Fail(program.name + ": no window was mapped within 20 s");
  }
  std::this_thread::sleep_for(kSettleTime);
  const auto rss = ResidentKib(pid);
  Stop(pid);
  std::filesystem::remove_all(directory);
  if (!rss) Fail(program.name + ": ended before its memory could be read");
  program.map_ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  program.rss_kib.push_back(*rss);
}

void Run(int runs, const std::string& locale, std::vector<Program>& programs) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) Fail("cannot open the Xvfb display");
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  // One unmeasured round first: the page cache and the font cache warm up.
  for (Program& program : programs) {
    MeasureOnce(display, locale, program);
    program.map_ms.clear();
    program.rss_kib.clear();
  }
  for (int run = 0; run < runs; ++run) {
    for (Program& program : programs) MeasureOnce(display, locale, program);
  }
  XCloseDisplay(display);
}

void Report(int runs, const std::vector<Program>& programs) {
  std::size_t width = 0;
  for (const Program& program : programs) width = std::max(width, program.name.size());
  for (const Program& program : programs) {
    std::printf("%-*s  mapped after %7.2f ms   VmRSS %6.2f MiB   (medians of %d runs)\n",
                static_cast<int>(width), program.name.c_str(), Median(program.map_ms),
                Median(program.rss_kib) / 1024, runs);
  }
  if (programs.size() >= 2) {
    std::printf("startup ratio (%s/%s): %.2f\n", programs[0].name.c_str(), programs[1].name.c_str(),
                Median(programs[0].map_ms) / Median(programs[1].map_ms));
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: startup_probe [--runs N] [--locale LOCALE] NAME=PROGRAM NAME=PROGRAM ...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  std::string locale = "C";
  std::vector<Program> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (argument == "--locale" && i + 1 < argc) {
      locale = argv[++i];
    } else if (const auto equals = argument.find('='); equals != std::string::npos) {
      programs.push_back({argument.substr(0, equals), argument.substr(equals + 1), {}, {}});
    } else {
      return Usage();
    }
  }
  if (programs.empty() || runs < 1) return Usage();

  const pid_t xvfb = StartXvfb();
  int status = 0;
  try {
    Run(runs, locale, programs);
    Report(runs, programs);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup_probe: %s\n", error.what());
    status = 1;
  }
  Stop(xvfb);
  return status;
}
