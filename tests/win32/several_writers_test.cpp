// Several writers on one log on Windows, threads or processes, each with a
// component of its own. The sharing rule stands: while one has the log open,
// another's open fails and it is told a code. But no entry that was written
// without a code is lost but by the single backup itself, and every backup is
// a full former log with its header: a writer that measured the log before
// another one rotated it does not delete the fresh backup.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "log_census.h"
#include "log_test.h"
#include "win32_test_files.h"

namespace {

using protokoll_test::LogCensus;
using protokoll_test::WriterEntry;

constexpr int kWriters = 3;
constexpr int kEntries = 300;
constexpr std::int32_t kCount = 1024;

class SeveralWriters : public protokoll_test::LogTest {
 protected:
  // The clock of the fixture counts its readings, which threads must not share.
  protokoll_test::ScopedClock system_clock_{nullptr};

  // What the writers left: no fault of form, no entry twice, and after a
  // writer's first entry still there, every later one it was not told of.
  // With `kept`, the folder that every dropped backup went to: then every
  // entry not told of is there, none taken by the single backup.
  void ExpectEveryEntryNotToldOf(const std::vector<std::vector<bool>>& written,
                                 const std::filesystem::path& kept = {}) const {
    LogCensus census;
    if (!kept.empty()) {
      for (const auto& file : std::filesystem::directory_iterator(kept)) {
        census.Read(file.path(), kCount, LogCensus::File::kBackup);
      }
    }
    census.Read(BackupPath(), kCount, LogCensus::File::kBackup);
    census.Read(LogPath(), kCount, LogCensus::File::kLog);
    EXPECT_EQ(census.Faults(), std::vector<std::string>{});
    EXPECT_EQ(census.Duplicates(), 0);
    for (int w = 0; w < kWriters; ++w) {
      int first_found = kept.empty() ? kEntries : 0;
      for (int i = 0; i < kEntries && first_found == kEntries; ++i) {
        if (census.Found(w, i)) first_found = i;
      }
      for (int i = first_found; i < kEntries; ++i) {
        if (written[w][i]) {
          EXPECT_TRUE(census.Found(w, i)) << "writer " << w << " entry " << i;
        }
      }
    }
  }
};

TEST_F(SeveralWriters, ThreadsKeepEveryEntryTheyWereNotToldOfAndOnlyFullBackups) {
  // Per writer: whether entry i was written without a code.
  std::vector<std::vector<bool>> written(kWriters, std::vector<bool>(kEntries, false));
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      TProtokoll own(nullptr);
      own.SetPath(dir_.Name());
      own.SetCount(kCount);
      bool told = false;
      own.SetOnError([&](std::int32_t) { told = true; });
      own.SetEnabled(true);
      for (int i = 0; i < kEntries; ++i) {
        told = false;
        own.SetText(WriterEntry(w, i));
        written[w][i] = !told;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  ExpectEveryEntryNotToldOf(written);
}

TEST_F(SeveralWriters, ProcessesKeepEveryEntryTheyWereNotToldOfAndOnlyFullBackups) {
  std::vector<std::unique_ptr<win32_test::ProgramBeside>> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.push_back(std::make_unique<win32_test::ProgramBeside>(
        "write_entries.exe", "\"" + dir_.Name() + "\" " + std::to_string(w) + " " +
                                 std::to_string(kEntries) + " " + std::to_string(kCount) + " \"" +
                                 (dir_ / "dropped").string() + "\""));
  }
  // Each prints the entries it was told a code for.
  std::vector<std::vector<bool>> written(kWriters, std::vector<bool>(kEntries, true));
  for (int w = 0; w < kWriters; ++w) {
    std::istringstream told(writers[w]->Output());
    for (int i; told >> i;) written[w][i] = false;
  }
  ExpectEveryEntryNotToldOf(written, dir_ / "dropped");
}

}  // namespace
