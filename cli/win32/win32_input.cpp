// Windows: standard input read as it arrives, and the console's control
// events (Ctrl+C, Ctrl+Break, the console's closing) held back while an entry
// is written.
//
// The system calls the control handler on a thread of its own. The handler
// waits until no entry is being written, then ends the process as Ctrl+C
// would have, with STATUS_CONTROL_C_EXIT; the entry in hand is always
// finished first. A closed output ends the program after the entry in hand,
// with the status its entries earned.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "failure_messages.h"
#include "system.h"
#include "win32_console.h"

namespace protokoll_cli {
namespace {

constexpr UINT kControlCExit = 0xC000013A;  // STATUS_CONTROL_C_EXIT

std::mutex entry_in_hand;
std::atomic<bool> control_event{false};
std::atomic<bool> output_closed{false};

BOOL WINAPI OnControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      control_event = true;
      entry_in_hand.lock();  // held until the end: no entry begins after it
      ::ExitProcess(kControlCExit);
    default:
      return FALSE;
  }
}

}  // namespace

void NoteClosedOutput() {
  output_closed = true;
}

StopRequests::StopRequests() {
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}
StopRequests::~StopRequests() {
  ::SetConsoleCtrlHandler(OnControl, FALSE);
}

bool StopRequests::Pending() const {
  return control_event || output_closed;
}
void StopRequests::BeginEntry() {
  entry_in_hand.lock();
}
void StopRequests::EndEntry() {
  entry_in_hand.unlock();
}
void StopRequests::HonourPending() {
  // A read that Ctrl+C aborted may come back before the handler has ended
  // the process.
  if (control_event) ::ExitProcess(kControlCExit);
}

InputState ReadStandardInput(StopRequests& stop, std::string& chunk) {
  constexpr DWORD kChunk = 64 * 1024;
  if (stop.Pending()) return InputState::kStopped;
  chunk.resize(kChunk);
  DWORD got = 0;
  if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), chunk.data(), kChunk, &got, nullptr)) {
    chunk.clear();
    const DWORD error = ::GetLastError();
    // The writer of a pipe has closed it: the end of the input.
    if (error == ERROR_BROKEN_PIPE) return InputState::kEnd;
    if (error == ERROR_OPERATION_ABORTED) return InputState::kStopped;  // Ctrl+C at the console
    WriteToStandardError(FailureLine("standard input", "system error " + std::to_string(error)));
    return InputState::kFailed;
  }
  chunk.resize(got);
  return got > 0 ? InputState::kData : InputState::kEnd;
}

}  // namespace protokoll_cli
