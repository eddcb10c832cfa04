// The baseline: the floor of what an entry must do, with plain system calls and
// no layer in between. It keeps nothing open between entries, learns the size,
// appends one whole line and notices a rename by another writer in five calls:
// open with O_WRONLY|O_APPEND (ENOENT meaning "create"), one query of size and
// identity, one write, one link-count query, close. It reads the clock twice
// per line (date, then time) and writes every line in one write.
//
// A full log is rotated under the same lock the component takes: an
// open-file-description lock on the full log's own descriptor, then one stat
// that the log's name still leads to the locked file, a duplicate of the
// descriptor that keeps the lock while the log is closed, the old backup
// unlinked, the log renamed to the backup without replacing, and a new file
// made unnamed (O_TMPFILE), written in one write (header, fixed entry, entry)
// and only then given the log's name (linkat, never replacing); then the lock
// released by closing the duplicate, its last descriptor: 13 system calls with
// the entry's open and statx (direct_log.cpp lists them). A new log also
// starts so. What the component costs beyond it is its own.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "log_files.h"

namespace protokoll_bench {

class DirectLog {
 public:
  DirectLog(LogFiles files, std::int64_t count);

  // One entry; false when a system call failed (errno tells which error).
  bool Write(std::string_view text);

 private:
  // The rights and group a new file must take over from the former log.
  struct Rights {
    mode_t mode;
    gid_t group;
  };

  // Rotates the full log `fd` (of identity `dev` and `ino`), which it closes.
  bool Rotate(int fd, dev_t dev, ino_t ino, Rights rights, std::string_view text);
  // A new file: the header, the fixed entry, the entry, then the log's name.
  bool Start(std::string_view fixed_entry, std::string_view text, const Rights* former);

  LogFiles files_;
  std::string folder_;
  std::int64_t count_;
  // What a new file gets without being told: the rights the umask leaves of
  // 0666 and the group of the creator (or of a set-group-ID folder).
  mode_t new_mode_;
  gid_t new_group_;
  // The header lines, then room for the two entries of a new file.
  std::string start_text_;
  std::size_t header_size_;
};

// The entry line " 22.12.26 | 01:27:18 | text" and its CR LF, formatted into
// `out`, which has room for 300 bytes; returns its length.
std::size_t FormatEntryLine(char* out, std::string_view text);

}  // namespace protokoll_bench
