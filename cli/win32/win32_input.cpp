// Windows: standard input read as it arrives, and the console's control
// events (Ctrl+C, Ctrl+Break, the console's closing) held back until what the
// program has read is written.
//
// The system calls the control handler on a thread of its own. The handler
// notes the event and ends the wait for input: a read that waits is cancelled
// (a console's read ends by itself). It then waits for the main thread, which
// writes what it has read, takes what a pipe already holds, and ends the
// process as Ctrl+C would have, with STATUS_CONTROL_C_EXIT. A closed output
// ends the reading the same way, with the status its entries earned.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "failure_messages.h"
#include "system.h"
#include "win32_console.h"

namespace protokoll_cli {
namespace {

constexpr UINT kControlCExit = 0xC000013A;  // STATUS_CONTROL_C_EXIT

std::atomic<bool> control_event{false};
std::atomic<bool> output_closed{false};
std::atomic<bool> stop_seen{false};  // the main thread waits for input no more
HANDLE main_thread = nullptr;
// Whether the main thread is in its read of standard input, or about to begin
// or just past it: only then may the handler cancel its I/O, which is never
// an entry's then.
std::mutex read_state;
bool reading = false;

BOOL WINAPI OnControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      control_event = true;
      // A read may begin just after a cancel that found none: asked again
      // until the main thread has seen the stop.
      while (!stop_seen) {
        {
          const std::lock_guard<std::mutex> guard(read_state);
          if (reading && main_thread != nullptr) ::CancelSynchronousIo(main_thread);
        }
        ::Sleep(10);
      }
      // The main thread ends the process once it has written what it read;
      // returning would end it now.
      for (;;) ::Sleep(INFINITE);
    default:
      return FALSE;
  }
}

void SetReading(bool now) {
  const std::lock_guard<std::mutex> guard(read_state);
  reading = now;
}

}  // namespace

void NoteClosedOutput() {
  output_closed = true;
}

StopRequests::StopRequests() {
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                    &main_thread, THREAD_TERMINATE, FALSE, 0);
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}
StopRequests::~StopRequests() {
  ::SetConsoleCtrlHandler(OnControl, FALSE);
}

bool StopRequests::Pending() const {
  return control_event || output_closed;
}
void StopRequests::HonourPending() {
  if (control_event) ::ExitProcess(kControlCExit);
}

InputState ReadStandardInput(StopRequests& stop, std::string& chunk) {
  constexpr DWORD kChunk = 64 * 1024;
  for (;;) {
    chunk.resize(kChunk);
    SetReading(true);
    if (stop.Pending()) {
      SetReading(false);
      stop_seen = true;
      chunk.clear();
      return InputState::kStopped;
    }
    DWORD got = 0;
    const BOOL read =
        ::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), chunk.data(), kChunk, &got, nullptr);
    const DWORD error = read ? ERROR_SUCCESS : ::GetLastError();
    SetReading(false);
    if (read) {
      chunk.resize(got);
      return got > 0 ? InputState::kData : InputState::kEnd;
    }
    chunk.clear();
    // The writer of a pipe has closed it: the end of the input.
    if (error == ERROR_BROKEN_PIPE) return InputState::kEnd;
    // Ctrl+C at the console, or the handler's cancel: a console's read may
    // end before the handler has noted the event, and the next read waits
    // for it.
    if (error == ERROR_OPERATION_ABORTED) continue;
    WriteToStandardError(FailureLine("standard input", "system error " + std::to_string(error)));
    return InputState::kFailed;
  }
}

// What a writer has put into the pipe is sent, as far as it can tell: taken
// as the pipe tells its size, so no read waits. A console's typing and a
// file's rest stay unread.
void TakeWhatInputHolds(std::string& bytes) {
  bytes.clear();
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (::GetFileType(input) != FILE_TYPE_PIPE) return;
  DWORD held = 0;
  if (!::PeekNamedPipe(input, nullptr, 0, nullptr, &held, nullptr) || held == 0) return;
  bytes.resize(held);
  DWORD taken = 0;
  while (taken < held) {
    DWORD now = 0;
    if (!::PeekNamedPipe(input, nullptr, 0, nullptr, &now, nullptr) || now == 0) break;
    DWORD got = 0;
    if (!::ReadFile(input, bytes.data() + taken, std::min(held - taken, now), &got, nullptr) ||
        got == 0) {
      break;
    }
    taken += got;
  }
  bytes.resize(taken);
}

}  // namespace protokoll_cli
