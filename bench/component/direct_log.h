// The baseline: a log entry written with plain system calls and no layer of the
// component in between. It makes the calls that an entry of the component makes,
// in the same order and with the same flags (the existence test, the open for
// the size, the size, the close, then the append, the rotation or the new
// file), reads the clock twice per line (date, then time) and writes every line
// in one write. What the component costs beyond it is its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "log_files.h"

namespace protokoll_bench {

class DirectLog {
 public:
  DirectLog(LogFiles files, std::int64_t count) : files_(std::move(files)), count_(count) {}

  // One entry; false when a system call failed (errno tells which error).
  bool Write(std::string_view text);

 private:
  bool Append(std::string_view text);
  bool Rotate(std::string_view text);
  // A new file: the header, the fixed entry, the entry.
  bool Start(std::string_view fixed_entry, std::string_view text);

  LogFiles files_;
  std::int64_t count_;
};

// The entry line " 22.12.26 | 01:27:18 | text" and its CR LF, formatted into
// `out`, which has room for 300 bytes; returns its length.
std::size_t FormatEntryLine(char* out, std::string_view text);

}  // namespace protokoll_bench
