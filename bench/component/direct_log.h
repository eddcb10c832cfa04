// The baseline: the floor of what an entry must do, with plain system calls and
// no layer in between. It keeps nothing open between entries, learns the size,
// appends one whole line and notices a rename by another writer in five calls:
// open with O_WRONLY|O_APPEND (ENOENT meaning "create"), one size query, one
// write, one link-count query, close. It reads the clock twice per line (date,
// then time) and writes every line in one write. A full log is renamed to the
// backup and a new file written in its place. What the component costs beyond
// it is its own.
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
