// Linux: standard input read as it arrives, and the signals that end the
// program held back until what it has read is written.
//
// The handlers only note the signal and wake the wait for input through a
// pipe of their own. They are installed with SA_RESTART, so that a signal
// interrupts none of the component's system calls: the entries go on, and
// the program ends by that signal once they are written, as it would have
// ended at once. poll() is never restarted, so the wait for input ends at once.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include "failure_messages.h"
#include "system.h"

namespace protokoll_cli {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

volatile std::sig_atomic_t pending_signal = 0;
int wake_read = -1;
int wake_write = -1;
struct sigaction before[std::size(kStopSignals)];

extern "C" void NoteSignal(int signal_number) {
  const int saved = errno;
  pending_signal = signal_number;
  if (wake_write >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(wake_write, "", 1);
  }
  errno = saved;
}

void SetHandler(int signal_number, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  ::sigemptyset(&action.sa_mask);
  for (const int other : kStopSignals) ::sigaddset(&action.sa_mask, other);
  ::sigaction(signal_number, &action, old);
}

}  // namespace

StopRequests::StopRequests() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_read = fds[0];
    wake_write = fds[1];
  }
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    SetHandler(kStopSignals[i], NoteSignal, &before[i]);
    // A signal ignored from the start stays ignored, as under nohup.
    if (before[i].sa_handler == SIG_IGN) ::sigaction(kStopSignals[i], &before[i], nullptr);
  }
}

StopRequests::~StopRequests() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    ::sigaction(kStopSignals[i], &before[i], nullptr);
  }
  if (wake_read >= 0) ::close(wake_read);
  if (wake_write >= 0) ::close(wake_write);
  wake_read = wake_write = -1;
}

bool StopRequests::Pending() const {
  return pending_signal != 0;
}

void StopRequests::HonourPending() {
  const int signal_number = pending_signal;
  if (signal_number == 0) return;
  SetHandler(signal_number, SIG_DFL);
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal_number);
  ::_exit(128 + signal_number);  // as a shell shows an end by that signal
}

InputState ReadStandardInput(StopRequests& stop, std::string& chunk) {
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    if (stop.Pending()) return InputState::kStopped;
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_read, POLLIN, 0}};
    if (::poll(waits, wake_read >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
    }
    if (stop.Pending()) return InputState::kStopped;
    chunk.resize(kChunk);
    const ssize_t got = ::read(STDIN_FILENO, chunk.data(), kChunk);
    if (got > 0) {
      chunk.resize(static_cast<std::size_t>(got));
      return InputState::kData;
    }
    chunk.clear();
    if (got == 0) return InputState::kEnd;
    if (errno == EINTR || errno == EAGAIN) continue;
    WriteToStandardError(FailureLine("standard input", std::strerror(errno)));
    return InputState::kFailed;
  }
}

// What a writer has put into the pipe is sent, as far as it can tell: its
// last lines, a service's words on its way out among them, belong in the log.
// Taken as the pipe tells its size and never more than it holds at each read,
// so no read waits, though the descriptor stays blocking for those who share it.
void TakeWhatInputHolds(std::string& bytes) {
  bytes.clear();
  struct stat input;
  if (::fstat(STDIN_FILENO, &input) != 0) return;
  if (!S_ISFIFO(input.st_mode) && !S_ISSOCK(input.st_mode)) return;
  int held = 0;
  if (::ioctl(STDIN_FILENO, FIONREAD, &held) != 0 || held <= 0) return;
  bytes.resize(static_cast<std::size_t>(held));
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    int now = 0;
    if (::ioctl(STDIN_FILENO, FIONREAD, &now) != 0 || now <= 0) break;
    const std::size_t wanted = std::min(bytes.size() - taken, static_cast<std::size_t>(now));
    const ssize_t got = ::read(STDIN_FILENO, bytes.data() + taken, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    taken += static_cast<std::size_t>(got);
  }
  bytes.resize(taken);
}

}  // namespace protokoll_cli
