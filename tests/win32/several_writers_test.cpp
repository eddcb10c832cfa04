// Several writers on one log on Windows, each a thread with a component of its
// own. The sharing rule stands: while one has the log open, another's open
// fails and it is told a code. But no entry that was written without a code is
// lost but by the single backup itself, and every backup is a full former log
// with its header: a writer that measured the log before another one rotated
// it does not delete the fresh backup.
#include <gtest/gtest.h>

#include <cstdint>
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
};

TEST_F(SeveralWriters, KeepEveryEntryTheyWereNotToldOfAndOnlyFullBackups) {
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

  LogCensus census;
  census.Read(BackupPath().string(), kCount, LogCensus::File::kBackup);
  census.Read(LogPath().string(), kCount, LogCensus::File::kLog);
  EXPECT_EQ(census.Faults(), std::vector<std::string>{});
  EXPECT_EQ(census.Duplicates(), 0);
  // After a writer's first entry still there, every later one it was not told
  // of is there too.
  for (int w = 0; w < kWriters; ++w) {
    int first_found = kEntries;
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

}  // namespace
