// Several writers through the program on one log at Count 1024, a rotation
// every few entries: four programs reading standard input, four shell loops
// calling the program once per entry, and the test window's component where
// the build has it. Every entry is in the log or a backup, none twice, every
// backup a full former log, and no writer is told of a failure.
//
// A rotation deletes the backup before: with the real program what went with
// it is not known, but after a writer's first entry still there every later
// one of it must be. The same program with every dropped backup kept aside
// shows that every entry of every writer reached a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli_test.h"
#include "kept_deletions_file_system.h"
#include "log_census.h"
#include "named_cases.h"
#include "scoped_file_system.h"
#include "window_writer.h"

namespace protokoll_cli_test {
namespace {

using protokoll_test::PrintTo;

namespace fs = std::filesystem;
using protokoll_test::LogCensus;

constexpr std::int32_t kCount = 1024;
constexpr int kReaders = 4;  // writers 0 to 3: a program each, reading standard input
constexpr int kLinesEach = 2000;
constexpr int kLoops = 4;  // writers 4 to 7: a shell loop each, a program per entry
constexpr int kCallsEach = 150;
constexpr int kWindow = kReaders + kLoops;  // writer 8: the test window
constexpr int kMostWindowEntries = 5000;

// $1 the program, $2 the folder, $3 the writer, $4 how many entries.
constexpr char kReader[] =
    "i=0; while [ $i -lt $4 ]; do echo \"Schreiber $3 Eintrag $i\"; i=$((i+1)); done |"
    " \"$1\" -d \"$2\" -c 1024";
constexpr char kLoop[] =
    "i=0; while [ $i -lt $4 ]; do \"$1\" -d \"$2\" -c 1024 \"Schreiber $3 Eintrag $i\" || exit;"
    " i=$((i+1)); done";

struct Writers {
  const char* name;
  bool keep_dropped_backups;
};

// Shown by its name in the test list.
class SeveralWriters : public CliTest, public ::testing::WithParamInterface<Writers> {};

TEST_P(SeveralWriters, KeepEveryEntryAndAreToldOfNoFailure) {
  const bool keep = GetParam().keep_dropped_backups;
  const fs::path dropped = dir_ / "dropped";
  std::optional<protokoll_test::KeptDeletionsFileSystem> kept;
  std::optional<protokoll_test::ScopedFileSystem> installed;  // for the window's component
  Program::Start start;
  if (keep) {
    kept.emplace(dropped);
    installed.emplace(&*kept);
    start.environment.push_back("PROTOKOLL_KEEP_DELETED=" + dropped.string());
  }
  const std::string program = keep ? KeepingProgramPath() : ProgramPath();

  std::vector<std::unique_ptr<Program>> writers;
  std::vector<int> entries;
  for (int w = 0; w < kReaders + kLoops; ++w) {
    const bool reader = w < kReaders;
    entries.push_back(reader ? kLinesEach : kCallsEach);
    writers.push_back(std::make_unique<Program>(
        std::vector<std::string>{"/bin/sh", "-c", reader ? kReader : kLoop, "sh", program,
                                 dir_.Name(), std::to_string(w), std::to_string(entries.back())},
        start));
    writers.back()->CloseInput();
  }
  const auto all_ended = [&] {
    for (const auto& writer : writers) {
      if (writer->Running()) return false;
    }
    return true;
  };
  WindowWrites window;
  {
    protokoll_test::ScopedCurrentDir current(dir_.Path());
    window = WriteThroughTheWindow(kWindow, kMostWindowEntries, all_ended);
  }
  EXPECT_EQ(window.boxes, std::vector<std::string>{}) << "the window was told of failures";
  if (HaveWindowWriter()) entries.push_back(window.entries);

  for (std::size_t w = 0; w < writers.size(); ++w) {
    const Ending ending = writers[w]->Wait();
    EXPECT_TRUE(ending.exited) << "writer " << w << " ended by signal " << ending.signal;
    EXPECT_EQ(ending.status, 0) << "writer " << w;
    EXPECT_EQ(ending.errors, "") << "writer " << w;
  }

  const LogCensus census =
      protokoll_test::CensusOf(Log(), dir_ / "PROTOKOL.BAK", kCount, keep ? dropped : fs::path());
  EXPECT_EQ(census.Faults(), std::vector<std::string>{});
  EXPECT_EQ(census.Duplicates(), 0);
  for (std::size_t w = 0; w < entries.size(); ++w) {
    EXPECT_EQ(census.Lost(static_cast<int>(w), entries[w], /*all_kept=*/keep), 0)
        << "writer " << w << " of " << entries[w] << " entries";
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, SeveralWriters,
                         ::testing::Values(Writers{"AsInstalled", false},
                                           Writers{"WithDroppedBackupsKept", true}),
                         protokoll_test::CaseName());

}  // namespace
}  // namespace protokoll_cli_test
