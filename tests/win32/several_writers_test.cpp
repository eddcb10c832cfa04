// Several writers on one log on Windows, threads or processes, each with a
// component of its own. The sharing rule stands: while one has the log open,
// another's open fails and it is told a code. But no entry that was written
// without a code is lost but by the single backup itself, and every backup is
// a full former log with its header: a writer that measured the log before
// another one rotated it does not delete the fresh backup. The log's lock is
// one for every spelling of its name and is waited for 2 s at most; a writer
// killed before it named a new log leaves no file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "log_census.h"
#include "log_test.h"
#include "protokoll/rtl/file_system.h"
#include "win32_test_files.h"
#include "writers.h"

namespace {

using protokoll_test::Codes;
using protokoll_test::LogCensus;
using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;
using protokoll_test::WriterEntry;
using win32_test::IsFile;
using win32_test::IsListed;

constexpr int kWriters = 3;
constexpr int kEntries = 300;
constexpr std::int32_t kCount = 1024;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

class SeveralWriters : public protokoll_test::LogTest {
 protected:
  // The clock of the fixture counts its readings, which threads must not share.
  protokoll_test::ScopedClock system_clock_{nullptr};

  // Writer w as a process of its own, on the log in `folders[w]`, every
  // backup it drops kept in `kept`. Per writer: whether entry i was written
  // without a code.
  static std::vector<std::vector<bool>> WriteInProcesses(const std::vector<std::string>& folders,
                                                         const std::filesystem::path& kept) {
    std::vector<std::unique_ptr<win32_test::ChildProgram>> writers;
    for (std::size_t w = 0; w < folders.size(); ++w) {
      writers.push_back(std::make_unique<win32_test::ChildProgram>(
          "write_entries.exe", Quoted(folders[w]) + " " + std::to_string(w) + " " +
                                   std::to_string(kEntries) + " " + std::to_string(kCount) + " " +
                                   Quoted(kept.string())));
    }
    // Each prints the entries it was told a code for.
    std::vector<std::vector<bool>> written(folders.size(), std::vector<bool>(kEntries, true));
    for (std::size_t w = 0; w < folders.size(); ++w) {
      std::istringstream told(writers[w]->Output());
      for (int i; told >> i;) written[w][i] = false;
    }
    return written;
  }

  // What the writers left in `folder`: no fault of form, no entry twice, and
  // after a writer's first entry still there, every later one it was not
  // told of. With `kept`, the folder that every dropped backup went to: then
  // every entry not told of is there, none taken by the single backup.
  void ExpectEveryEntryNotToldOf(const std::vector<std::vector<bool>>& written,
                                 const std::filesystem::path& kept = {},
                                 const std::filesystem::path& folder = {}) const {
    const std::filesystem::path in = folder.empty() ? dir_.Path() : folder;
    const LogCensus census =
        protokoll_test::CensusOf(in / "PROTOKOL.TXT", in / "PROTOKOL.BAK", kCount, kept);
    EXPECT_EQ(census.Faults(), std::vector<std::string>{});
    EXPECT_EQ(census.Duplicates(), 0);
    for (std::size_t w = 0; w < written.size(); ++w) {
      int first_found = kept.empty() ? kEntries : 0;
      for (int i = 0; i < kEntries && first_found == kEntries; ++i) {
        if (census.Found(static_cast<int>(w), i)) first_found = i;
      }
      for (int i = first_found; i < kEntries; ++i) {
        if (written[w][i]) {
          EXPECT_TRUE(census.Found(static_cast<int>(w), i)) << "writer " << w << " entry " << i;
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
      written[w].assign(kEntries, true);
      const protokoll_test::Told told =
          protokoll_test::WriteAsWriter({dir_.Name(), kCount}, w, kEntries);
      for (const int entry : told.failed_entries) written[w][entry] = false;
    });
  }
  for (std::thread& thread : threads) thread.join();
  ExpectEveryEntryNotToldOf(written);
}

TEST_F(SeveralWriters, ProcessesKeepEveryEntryTheyWereNotToldOfAndOnlyFullBackups) {
  const std::vector<std::vector<bool>> written =
      WriteInProcesses(std::vector<std::string>(kWriters, dir_.Name()), dir_ / "dropped");
  ExpectEveryEntryNotToldOf(written, dir_ / "dropped");
}

// One log in a folder with a long name, which the system can spell in several
// ways: its 8.3 name, with the \\?\ prefix, under another drive letter, in
// other case; and a log with a long name of its own, spelled by its 8.3 name.
enum class Spelling { kAsMade, kShortFolder, kLongPathPrefix, kOtherDrive, kOtherCase, kShortLeaf };

std::string NameOf(Spelling spelling) {
  switch (spelling) {
    case Spelling::kAsMade:
      return "AsMade";
    case Spelling::kShortFolder:
      return "ShortFolderName";
    case Spelling::kLongPathPrefix:
      return "LongPathPrefix";
    case Spelling::kOtherDrive:
      return "OtherDriveLetter";
    case Spelling::kOtherCase:
      return "OtherCase";
    case Spelling::kShortLeaf:
      return "ShortLogName";
  }
  return "";
}

void PrintTo(Spelling spelling, std::ostream* out) {
  *out << NameOf(spelling);
}

// The folder and its log, and how a writer may spell them.
class SpelledLog {
 public:
  explicit SpelledLog(const std::filesystem::path& parent)
      : folder_(MadeFolder(parent / "Protokolle aller Schreiber")), other_drive_(folder_) {}

  const std::string& Folder() const { return folder_; }
  // The log's leaf name as made: a long one for kShortLeaf.
  static std::string Leaf(Spelling spelling) {
    return spelling == Spelling::kShortLeaf ? "Log file.txt" : "PROTOKOL.TXT";
  }
  std::string Log(Spelling spelling) const { return folder_ + "\\" + Leaf(spelling); }

  // The folder as a writer spelling it that way names it; empty where the
  // system has no such spelling.
  std::string SpelledFolder(Spelling spelling) const {
    switch (spelling) {
      case Spelling::kShortFolder: {
        const std::string short_name = win32_test::ShortName(folder_);
        return short_name == folder_ ? std::string() : short_name;
      }
      case Spelling::kLongPathPrefix:
        return "\\\\?\\" + folder_;
      case Spelling::kOtherDrive:
        return other_drive_.Folder();
      case Spelling::kOtherCase: {
        std::string upper = folder_;
        ::CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
        return upper;
      }
      case Spelling::kAsMade:
      case Spelling::kShortLeaf:
        break;
    }
    return folder_;
  }
  // The log's leaf as that writer names it (the log must exist); empty where
  // the system has no such spelling.
  std::string SpelledLeaf(Spelling spelling) const {
    if (spelling != Spelling::kShortLeaf) return Leaf(spelling);
    const std::string short_name = win32_test::ShortName(Log(spelling));
    const std::string leaf = short_name.substr(short_name.find_last_of('\\') + 1);
    return leaf == Leaf(spelling) ? std::string() : leaf;
  }

 private:
  static std::string MadeFolder(const std::filesystem::path& path) {
    std::filesystem::create_directory(path);
    return path.string();
  }

  std::string folder_;
  win32_test::OtherDrive other_drive_;
};

class LockOfTheLog : public protokoll_test::LogTest,
                     public ::testing::WithParamInterface<Spelling> {
 protected:
  LockOfTheLog() { log_.SetCount(kCount); }

  // A full log as made, which the next entry rotates, and the component set
  // to write it under this test's spelling; false where there is none.
  bool SpellFullLog(const std::string& content) {
    WriteBytes(log_in_.Log(GetParam()), content);
    folder_ = log_in_.SpelledFolder(GetParam());
    leaf_ = log_in_.SpelledLeaf(GetParam());
    if (folder_.empty() || leaf_.empty()) return false;
    log_.SetPath(folder_);
    log_.SetFilename(leaf_);
    return true;
  }
  // The backup this writer's rotation would make, in the folder as made.
  std::string Backup() const {
    return log_in_.Folder() + "\\" + leaf_.substr(0, leaf_.size() - 3) + "BAK";
  }

  SpelledLog log_in_{dir_.Path()};
  std::string folder_;
  std::string leaf_;
};

TEST_P(LockOfTheLog, HeldUnderTheNameAsMadeHoldsForThisSpellingAndGivesCode6WithinTheBound) {
  const std::string full = protokoll_test::AnotherProgramsLines(1100);
  if (!SpellFullLog(full)) GTEST_SKIP() << "the system has no such spelling here";
  const win32_test::LockHolder holder(log_in_.Log(GetParam()));
  ASSERT_EQ(holder.Error(), 0u);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Write("wartet nicht ewig"), Codes{TProtokoll::kOpenFailed});
  const auto waited = std::chrono::steady_clock::now() - start;
  // The bound, and room for a busy machine, but not for a wait without end.
  EXPECT_LT(waited, rtl::kLockWait + std::chrono::seconds(3));
  EXPECT_EQ(ReadBytes(log_in_.Log(GetParam())), full);
  EXPECT_FALSE(IsFile(Backup())) << "rotated while another writer held the lock";
}

TEST_P(LockOfTheLog, ReleasedWithinTheBoundLetsTheWaitingEntryRotate) {
  const std::string full = protokoll_test::AnotherProgramsLines(1100);
  if (!SpellFullLog(full)) GTEST_SKIP() << "the system has no such spelling here";
  auto holder = std::make_unique<win32_test::LockHolder>(log_in_.Log(GetParam()));
  ASSERT_EQ(holder->Error(), 0u);
  std::thread release([&holder] {
    std::this_thread::sleep_for(rtl::kLockWait / 4);
    holder.reset();
  });

  const Codes codes = Write("nach dem Warten");
  release.join();
  EXPECT_EQ(codes, Codes{});
  EXPECT_EQ(ReadBytes(Backup()), full);
  // The new log under the name this writer gave it.
  EXPECT_EQ(ReadBytes(log_in_.Folder() + "\\" + leaf_),
            protokoll_test::Joined(
                protokoll_test::NewLogLines(protokoll_test::kRotated, "nach dem Warten")));
}

INSTANTIATE_TEST_SUITE_P(Win32, LockOfTheLog,
                         ::testing::Values(Spelling::kAsMade, Spelling::kShortFolder,
                                           Spelling::kLongPathPrefix, Spelling::kOtherDrive,
                                           Spelling::kOtherCase, Spelling::kShortLeaf),
                         [](const auto& info) { return NameOf(info.param); });

TEST_F(SeveralWriters, ProcessesUnderEverySpellingOfTheFolderKeepEveryEntryAndOnlyFullBackups) {
  const SpelledLog log_in(dir_.Path());
  std::vector<std::string> folders;
  for (const Spelling spelling : {Spelling::kAsMade, Spelling::kShortFolder,
                                  Spelling::kLongPathPrefix, Spelling::kOtherDrive}) {
    if (const std::string folder = log_in.SpelledFolder(spelling); !folder.empty()) {
      folders.push_back(folder);
    }
  }
  ASSERT_GE(folders.size(), 2u);

  const std::vector<std::vector<bool>> written = WriteInProcesses(folders, dir_ / "dropped");
  ExpectEveryEntryNotToldOf(written, dir_ / "dropped", log_in.Folder());
}

using KilledWriter = protokoll_test::LogTest;

TEST_F(KilledWriter, BeforeItNamedTheNewLogLeavesNoFileAndTheNextEntryStartsAWholeLog) {
  win32_test::HoldingProgram writer("stop_after_create.exe", Quoted(dir_.Name()));
  ASSERT_EQ(writer.Error(), 0u);
  ASSERT_TRUE(IsListed(LogPath().string())) << "the writer stopped before it created the log";

  writer.Kill();
  EXPECT_FALSE(IsListed(LogPath().string())) << "the killed writer left a log behind";

  EXPECT_EQ(Write("danach"), Codes{});
  EXPECT_EQ(ReadBytes(LogPath()), protokoll_test::Joined(protokoll_test::NewLogLines(
                                      protokoll_test::kCreated, "danach")));
}

TEST_F(KilledWriter, HoldingTheLockLetsTheNextRotationThroughAndItsLockFileGoes) {
  log_.SetCount(kCount);
  const std::string full = protokoll_test::AnotherProgramsLines(1100);
  WriteBytes(LogPath(), full);
  win32_test::LockHolder holder(LogPath().string());
  ASSERT_EQ(holder.Error(), 0u);
  holder.Kill();
  ASSERT_TRUE(IsListed((dir_ / "~PROTOKOL.TXT.lock").string())) << "no lock file to leave";

  EXPECT_EQ(Write("nach dem Ende"), Codes{});
  EXPECT_EQ(ReadBytes(BackupPath()), full);
  EXPECT_EQ(protokoll_test::ListDirectory(dir_.Path()), "PROTOKOL.BAK PROTOKOL.TXT");
}

}  // namespace
