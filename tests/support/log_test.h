// The component on real files: a fresh directory per test, a fixed clock, the
// German formats, and a handler that records every code it is given. The one
// log fixture of the suites, on Linux and on Windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "log_lines.h"
#include "protokoll/protokoll.h"
#include "temp_dir.h"
#include "test_clock.h"

namespace protokoll_test {

// 24 December 2026, 18:30:05 - "24.12.26" and "18:30:05" in the German formats.
inline constexpr rtl::LocalDateTime kReading{2026, 12, 24, 18, 30, 5, 250};
inline constexpr std::string_view kDate = "24.12.26";
inline constexpr std::string_view kTime = "18:30:05";

// " 24.12.26 | 18:30:05 | text"
std::string EntryLine(std::string_view text, std::string_view date = kDate,
                      std::string_view time = kTime);
// The seven lines of a file the component starts: the header, the fixed
// entry, the entry.
std::vector<std::string> NewLogLines(std::string_view fixed_entry, std::string_view text);
// Lines of some earlier program, `size` bytes in all.
std::string AnotherProgramsLines(std::size_t size);
// True when `bytes` ends with an entry line carrying `text`.
bool EndsWithEntry(std::string_view bytes, std::string_view text);

using Codes = std::vector<std::int32_t>;

class LogTest : public ::testing::Test {
 protected:
  LogTest();

  std::filesystem::path LogPath() const { return dir_ / log_.Filename(); }
  std::filesystem::path BackupPath() const { return dir_ / "PROTOKOL.BAK"; }
  // Assigns entries until the log has reached `size` bytes; false when a
  // hundred entries do not get it there.
  bool AppendUntil(std::uintmax_t size);
  // The codes reported so far, and from now on none.
  std::vector<std::int32_t> TakeCodes();
  // Assigns the text and returns the codes reported meanwhile.
  std::vector<std::int32_t> Write(std::string_view text);

  TempDir dir_;
  FakeClock clock_{kReading};
  ScopedClock installed_clock_{&clock_};
  ScopedFormatSettings formats_{GermanFormats()};
  TProtokoll log_{nullptr};
  std::vector<std::int32_t> codes_;
};

}  // namespace protokoll_test
