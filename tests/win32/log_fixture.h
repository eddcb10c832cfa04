// A log component writing PROTOKOL.TXT in a fresh directory, switched on, with
// Count 1024, every code it reports collected.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protokoll/protokoll.h"
#include "temp_dir.h"
#include "win32_test_files.h"

namespace win32_test {

class LogInTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.SetPath(dir_.Name());
    log_.SetCount(1024);
    log_.SetOnError([this](std::int32_t code) { codes_.push_back(code); });
    log_.SetEnabled(true);
  }

  std::string LogName() const { return (dir_ / "PROTOKOL.TXT").string(); }
  std::string BackupName() const { return (dir_ / "PROTOKOL.BAK").string(); }
  // A log that the next entry rotates.
  static std::string FullLog() { return std::string(1022, 'x') + "\r\n"; }

  // Assigns the text and returns the codes reported meanwhile.
  std::vector<std::int32_t> Write(std::string_view text) {
    codes_.clear();
    log_.SetText(text);
    return codes_;
  }

  protokoll_test::TempDir dir_;
  TProtokoll log_{nullptr};
  std::vector<std::int32_t> codes_;
};

using Codes = std::vector<std::int32_t>;

// True when `bytes` ends with an entry line carrying `text`.
inline bool EndsWithEntry(const std::string& bytes, std::string_view text) {
  const std::string tail = " | " + std::string(text) + "\r\n";
  return bytes.size() >= tail.size() &&
         bytes.compare(bytes.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace win32_test
