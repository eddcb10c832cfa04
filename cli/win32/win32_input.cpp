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
//
// The input is handed on as UTF-8 where it comes as UTF-16: from a console,
// read with ReadConsoleW, so that every character typed arrives whatever the
// console's code page; and from a file or pipe that begins with the UTF-16
// byte order mark, as PowerShell 5 and cmd /u write them. The lines are cut
// at the line feed's byte, so a character that two reads split is handed on
// whole with the second. A UTF-8 byte order mark goes; other bytes go on as
// they came, for AnsiFromInput to judge line by line.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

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

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(char32_t code, std::string& text) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Standard input as the text that its lines are cut from, read after read.
class InputText {
 public:
  // Appends to `text` what `bytes` complete; takes `bytes` over.
  void Take(std::string& bytes, std::string& text);
  // The same for the UTF-16 of a console.
  void TakeUnits(std::wstring_view units, std::string& text);
  // At the end of the input: the start that was held back, and a replacement
  // character for half a character.
  void Finish(std::string& text);

 private:
  enum class Form { kUnknown, kBytes, kUtf16Le, kUtf16Be };

  bool KnowsForm();
  void TakeUnit(char16_t unit, std::string& text);

  Form form_ = Form::kUnknown;
  // The start while a byte order mark may still be coming; in UTF-16 the
  // first byte of a unit whose second has not come.
  std::string held_;
  char16_t high_ = 0;  // a high surrogate whose low one has not come
};

// Whether the start held shows the form. Then held_ keeps what follows the
// mark; else the start may yet be a mark.
bool InputText::KnowsForm() {
  struct Mark {
    std::string_view bytes;
    Form form;
  };
  static constexpr Mark kMarks[] = {
      {"\xFF\xFE", Form::kUtf16Le}, {"\xFE\xFF", Form::kUtf16Be}, {"\xEF\xBB\xBF", Form::kBytes}};
  for (const Mark& mark : kMarks) {
    if (held_.starts_with(mark.bytes)) {
      form_ = mark.form;
      held_.erase(0, mark.bytes.size());
      return true;
    }
    if (mark.bytes.starts_with(held_)) return false;
  }
  form_ = Form::kBytes;
  return true;
}

void InputText::Take(std::string& bytes, std::string& text) {
  if (form_ == Form::kUnknown) {
    held_ += bytes;
    bytes.clear();
    if (!KnowsForm()) return;
    bytes.swap(held_);
  }
  if (form_ == Form::kBytes) {
    if (text.empty()) {
      text.swap(bytes);  // the buffers change places: no copy
    } else {
      text += bytes;
    }
    return;
  }
  held_ += bytes;
  const bool little_endian = form_ == Form::kUtf16Le;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(held_[i]); };
  std::size_t i = 0;
  for (; i + 1 < held_.size(); i += 2) {
    TakeUnit(static_cast<char16_t>(little_endian ? byte(i) | (byte(i + 1) << 8)
                                                 : (byte(i) << 8) | byte(i + 1)),
             text);
  }
  held_.erase(0, i);
}

void InputText::TakeUnits(std::wstring_view units, std::string& text) {
  for (const wchar_t unit : units) TakeUnit(static_cast<char16_t>(unit), text);
}

void InputText::TakeUnit(char16_t unit, std::string& text) {
  const bool high = unit >= 0xD800 && unit <= 0xDBFF;
  const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
  if (high_ != 0) {
    const char32_t first = std::exchange(high_, char16_t{0});
    if (low) {
      AppendUtf8(0x10000 + ((first - 0xD800) << 10) + (unit - 0xDC00), text);
      return;
    }
    AppendUtf8(kReplacement, text);
  }
  if (high) {
    high_ = unit;
  } else {
    AppendUtf8(low ? kReplacement : unit, text);
  }
}

void InputText::Finish(std::string& text) {
  if (high_ != 0) AppendUtf8(kReplacement, text);
  if (!held_.empty()) {
    if (form_ == Form::kUtf16Le || form_ == Form::kUtf16Be) {
      AppendUtf8(kReplacement, text);
    } else {
      text += held_;
    }
  }
  high_ = 0;
  held_.clear();
}

InputText input_text;
bool input_ended = false;  // the end came with the text of the last read

bool IsConsole(HANDLE input) {
  DWORD mode = 0;
  return ::GetConsoleMode(input, &mode) != 0;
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
  constexpr DWORD kUnits = 4096;  // a console hands out a line at a time
  static std::string bytes;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  static const bool console = IsConsole(input);
  for (;;) {
    chunk.clear();
    if (input_ended) return InputState::kEnd;
    SetReading(true);
    if (stop.Pending()) {
      SetReading(false);
      stop_seen = true;
      return InputState::kStopped;
    }
    wchar_t units[kUnits];
    DWORD got = 0;
    ::SetLastError(ERROR_SUCCESS);
    BOOL read = FALSE;
    if (console) {
      read = ::ReadConsoleW(input, units, kUnits, &got, nullptr);
    } else {
      bytes.resize(kChunk);
      read = ::ReadFile(input, bytes.data(), kChunk, &got, nullptr);
    }
    const DWORD error = ::GetLastError();
    SetReading(false);
    // Ctrl+Z at the start of a line ends what is typed at a console, as the
    // system's own commands take it (copy con, more).
    const bool typed_end = console && read && got > 0 && units[0] == L'\x1A';
    if (read && got > 0 && !typed_end) {
      if (console) {
        input_text.TakeUnits(std::wstring_view(units, got), chunk);
      } else {
        bytes.resize(got);
        input_text.Take(bytes, chunk);
      }
      if (chunk.empty()) continue;  // the start of a mark, or half a character
      return InputState::kData;
    }
    // Ctrl+C at the console, or the handler's cancel: a console's read may
    // end, empty or failed, before the handler has noted the event, and the
    // next read waits for it.
    if (error == ERROR_OPERATION_ABORTED && (!read || console)) continue;
    // The end; the writer of a pipe has closed it.
    if (read || error == ERROR_BROKEN_PIPE) {
      input_text.Finish(chunk);
      input_ended = true;
      return chunk.empty() ? InputState::kEnd : InputState::kData;
    }
    WriteToStandardError(FailureLine("standard input", "system error " + std::to_string(error)));
    return InputState::kFailed;
  }
}

// What a writer has put into the pipe is sent, as far as it can tell: taken
// as the pipe tells its size, so no read waits. A console's typing and a
// file's rest stay unread.
void TakeWhatInputHolds(std::string& text) {
  text.clear();
  std::string bytes;
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD held = 0;
  if (::GetFileType(input) == FILE_TYPE_PIPE &&
      ::PeekNamedPipe(input, nullptr, 0, nullptr, &held, nullptr) && held > 0) {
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
  input_text.Take(bytes, text);
  input_text.Finish(text);
}

}  // namespace protokoll_cli
