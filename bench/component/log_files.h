// The log file as the benchmarks see it: its names in a scratch directory, the
// lines the component writes, and set-up with plain system calls, outside the
// timed loops.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "log_lines.h"

namespace protokoll_bench {

// An entry text of 57 characters: with eight-character date and time texts
// every entry line is 80 characters long.
inline constexpr std::string_view kEntryText =
    "Messwert 0815 erfasst; Schreibweg der Protokolldatei frei";
static_assert(kEntryText.size() == 57);

// The header lines of a file the component starts, and its two fixed entries.
using protokoll_test::kCreated;
using protokoll_test::kHeader;
using protokoll_test::kRotated;

// A log file and its backup, named as the component names them with the
// default Backupsuffix: "BENCH.TXT" and "BENCH.BAK".
struct LogFiles {
  LogFiles(const std::filesystem::path& dir, std::string_view filename);

  std::filesystem::path log;
  std::filesystem::path backup;
};

// Removes both files, if they are there.
void RemoveLogFiles(const LogFiles& files);
// A fresh log file holding the header; with `size` above the header's, a hole
// makes up the rest.
void StartLogFile(const std::filesystem::path& path, std::int64_t size);
// Cuts a file back to `size` bytes.
void TruncateFile(const std::filesystem::path& path, std::int64_t size);
std::int64_t FileSize(const std::filesystem::path& path);

}  // namespace protokoll_bench
