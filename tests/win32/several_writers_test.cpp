// Several writers on one log on Windows, threads or processes, each with a
// component of its own. The sharing rule stands: while one has the log open,
// no other can open it. The others wait their turn and are told no code: every
// entry is in the log or in a backup, and every backup is a full former log
// with its header. The log's lock is one for every spelling of its name,
// leaves nothing in the folder, and is waited for 2 s at most; a writer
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
#include "named_cases.h"
#include "protokoll/rtl/file_system.h"
#include "win32_test_files.h"
#include "writers.h"

namespace {

using protokoll_test::PrintTo;

using protokoll_test::Codes;
using protokoll_test::EndsWithEntry;
using protokoll_test::LogCensus;
using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;
using protokoll_test::WriterEntry;
using win32_test::IsFile;
using win32_test::IsListed;
using Seconds = std::chrono::duration<double>;

constexpr int kWriters = 3;
constexpr int kEntries = 300;
constexpr std::int32_t kCount = 1024;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The bound of a wait that ends at the entry's deadline, with room for a busy
// machine, but not for a wait without end.
constexpr Seconds kShortestWait{1.9};
constexpr Seconds kLongestWait{3.5};

Seconds Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start;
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

// A crowd of writer programs on one log, each told of every entry that failed.
struct Crowd {
  const char* name;
  const char* program;  // protokoll.exe reads its entries from standard input
  std::int32_t count;
  // Whether every entry is to be found in the end: write_entries.exe keeps
  // every backup that it drops, and a Count that no crowd fills drops none;
  // else a writer's entries from the first one found on.
  bool every_entry_stays;
};

class WritersAtOneLog : public protokoll_test::LogTest,
                        public ::testing::WithParamInterface<Crowd> {
 protected:
  static constexpr int kCrowd = 4;
  static constexpr int kLines = 500;

  // Starts writer w with its entries.
  std::unique_ptr<win32_test::ChildProgram> Start(int w) const {
    const Crowd& crowd = GetParam();
    if (std::string(crowd.program) == "write_entries.exe") {
      return std::make_unique<win32_test::ChildProgram>(
          crowd.program, Quoted(dir_.Name()) + " " + std::to_string(w) + " " +
                             std::to_string(kLines) + " " + std::to_string(crowd.count) + " " +
                             Quoted((dir_ / "dropped").string()));
    }
    const std::filesystem::path input = dir_ / ("writer-" + std::to_string(w) + ".txt");
    std::string lines;
    for (int i = 0; i < kLines; ++i) lines += WriterEntry(w, i) + "\r\n";
    WriteBytes(input, lines);
    return std::make_unique<win32_test::ChildProgram>(
        crowd.program,
        "-d " + Quoted((dir_ / "log").string()) + " -c " + std::to_string(crowd.count),
        win32_test::ChildProgram::Streams{.input_file = input.string(), .errors_in_output = true});
  }
  std::filesystem::path Folder() const {
    return std::string(GetParam().program) == "write_entries.exe" ? dir_.Path() : dir_ / "log";
  }
};

TEST_P(WritersAtOneLog, AreToldNoCodeAndEveryEntryIsThere) {
  std::filesystem::create_directory(dir_ / "log");
  std::vector<std::unique_ptr<win32_test::ChildProgram>> writers;
  for (int w = 0; w < kCrowd; ++w) writers.push_back(Start(w));
  for (int w = 0; w < kCrowd; ++w) {
    // protokoll.exe says each failed entry, write_entries.exe its number.
    const win32_test::ChildProgram::Ending ending = writers[w]->Finish();
    EXPECT_EQ(ending.code, 0u) << "writer " << w;
    EXPECT_EQ(ending.output, "") << "writer " << w;
  }

  // The log, its backup where a rotation made one, and the backups kept aside.
  LogCensus census;
  if (IsFile((Folder() / "PROTOKOL.BAK").string())) {
    const std::filesystem::path kept =
        std::filesystem::exists(dir_ / "dropped") ? dir_ / "dropped" : std::filesystem::path();
    census = protokoll_test::CensusOf(Folder() / "PROTOKOL.TXT", Folder() / "PROTOKOL.BAK",
                                      GetParam().count, kept);
  } else {
    census.Read(Folder() / "PROTOKOL.TXT", GetParam().count, LogCensus::File::kLog);
  }
  EXPECT_EQ(census.Faults(), std::vector<std::string>{});
  EXPECT_EQ(census.Duplicates(), 0);
  for (int w = 0; w < kCrowd; ++w) {
    EXPECT_EQ(census.Lost(w, kLines, GetParam().every_entry_stays), 0) << "writer " << w;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Win32, WritersAtOneLog,
    ::testing::Values(Crowd{"ProtokollExeAt1M", "protokoll.exe", 1000000, true},
                      Crowd{"ProtokollExeAt1024", "protokoll.exe", 1024, false},
                      Crowd{"WriteEntriesAt1M", "write_entries.exe", 1000000, true},
                      Crowd{"WriteEntriesAt1024", "write_entries.exe", 1024, true}),
    protokoll_test::CaseName());

TEST_F(SeveralWriters, LeaveAUsersFileNamedLikeALockFileUntouchedAcrossRotations) {
  log_.SetCount(kCount);
  const std::string users = (dir_ / "~PROTOKOL.TXT.lock").string();
  WriteBytes(users, "Notizen des Benutzers\r\n");
  WIN32_FILE_ATTRIBUTE_DATA before{};
  ASSERT_TRUE(::GetFileAttributesExA(users.c_str(), GetFileExInfoStandard, &before));

  // Rotations, each under the log's lock.
  for (int i = 0; i < 60; ++i) ASSERT_EQ(Write(WriterEntry(0, i)), Codes{}) << "entry " << i;
  {
    // Another program holds the file and lets no one else open it at all.
    const win32_test::FileHolder holder(users, win32_test::FileHolder::Access::kWrite,
                                        win32_test::FileHolder::Share::kNone);
    ASSERT_EQ(holder.Error(), 0u);
    for (int i = 60; i < 120; ++i) ASSERT_EQ(Write(WriterEntry(0, i)), Codes{}) << "entry " << i;
  }

  EXPECT_EQ(ReadBytes(users), "Notizen des Benutzers\r\n");
  WIN32_FILE_ATTRIBUTE_DATA after{};
  ASSERT_TRUE(::GetFileAttributesExA(users.c_str(), GetFileExInfoStandard, &after));
  EXPECT_EQ(after.dwFileAttributes, before.dwFileAttributes);
  EXPECT_EQ(::CompareFileTime(&after.ftLastWriteTime, &before.ftLastWriteTime), 0);
  EXPECT_EQ(protokoll_test::ListDirectory(dir_.Path()),
            "PROTOKOL.BAK PROTOKOL.TXT ~PROTOKOL.TXT.lock");
  EXPECT_TRUE(EndsWithEntry(ReadBytes(LogPath()), WriterEntry(0, 119)));
}

// One log in a folder with a long name, which the system can spell in several
// ways: its 8.3 name, with the \\?\ or the \\.\ prefix, under another drive
// letter, as a UNC path, in other case; and a log with a long name of its own,
// spelled by its 8.3 name.
enum class Spelling {
  kAsMade,
  kShortFolder,
  kLongPathPrefix,
  kDevicePrefix,
  kOtherDrive,
  kUnc,
  kOtherCase,
  kShortLeaf
};

std::string NameOf(Spelling spelling) {
  switch (spelling) {
    case Spelling::kAsMade:
      return "AsMade";
    case Spelling::kShortFolder:
      return "ShortFolderName";
    case Spelling::kLongPathPrefix:
      return "LongPathPrefix";
    case Spelling::kDevicePrefix:
      return "DevicePrefix";
    case Spelling::kOtherDrive:
      return "OtherDriveLetter";
    case Spelling::kUnc:
      return "UncPath";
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
      : folder_(MadeFolder(parent / "Protokolle aller Schreiber")),
        other_drive_(folder_),
        unc_(win32_test::UncFolder(folder_)) {}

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
      case Spelling::kDevicePrefix:
        return "\\\\.\\" + folder_;
      case Spelling::kOtherDrive:
        return other_drive_.Folder();
      case Spelling::kUnc:
        return unc_;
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
  std::string unc_;
};

class LockOfTheLog : public protokoll_test::LogTest,
                     public ::testing::WithParamInterface<Spelling> {
 protected:
  LockOfTheLog() { log_.SetCount(kCount); }

  // A full log as made, which the next entry rotates; false where the system
  // has no spelling of this test's kind.
  bool SpellFullLog(const std::string& content) {
    WriteBytes(log_in_.Log(GetParam()), content);
    folder_ = log_in_.SpelledFolder(GetParam());
    leaf_ = log_in_.SpelledLeaf(GetParam());
    return !folder_.empty() && !leaf_.empty();
  }
  // The log under this test's spelling.
  std::string SpelledName() const { return folder_ + "\\" + leaf_; }
  // The component set to write the log under this test's spelling, or as made.
  void WriteSpelled(bool spelled) {
    log_.SetPath(spelled ? folder_ : log_in_.Folder());
    log_.SetFilename(spelled ? leaf_ : SpelledLog::Leaf(GetParam()));
  }
  // The backup a rotation under this test's spelling would make, in the
  // folder as made.
  std::string Backup() const {
    return log_in_.Folder() + "\\" + leaf_.substr(0, leaf_.size() - 3) + "BAK";
  }

  SpelledLog log_in_{dir_.Path()};
  std::string folder_;
  std::string leaf_;
};

TEST_P(LockOfTheLog, HeldUnderOneSpellingHoldsForTheOtherAndGivesCode6AtTheDeadline) {
  const std::string full = protokoll_test::AnotherProgramsLines(1100);
  if (!SpellFullLog(full)) GTEST_SKIP() << "the system has no such spelling here";
  for (const bool holder_spells : {false, true}) {
    SCOPED_TRACE(holder_spells ? "held under this spelling, written as made"
                               : "held as made, written under this spelling");
    const win32_test::LockHolder holder(holder_spells ? SpelledName() : log_in_.Log(GetParam()));
    ASSERT_EQ(holder.Error(), 0u);
    WriteSpelled(!holder_spells);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Write("wartet nicht ewig"), Codes{TProtokoll::kOpenFailed});
    const Seconds waited = Since(start);
    EXPECT_GE(waited, kShortestWait);
    EXPECT_LE(waited, kLongestWait);
    EXPECT_EQ(ReadBytes(log_in_.Log(GetParam())), full);
    EXPECT_EQ(protokoll_test::ListDirectory(log_in_.Folder()), SpelledLog::Leaf(GetParam()))
        << "rotated while another writer held the lock";
  }
}

TEST_P(LockOfTheLog, ReleasedWithinTheBoundLetsTheWaitingEntryRotate) {
  const std::string full = protokoll_test::AnotherProgramsLines(1100);
  if (!SpellFullLog(full)) GTEST_SKIP() << "the system has no such spelling here";
  WriteSpelled(true);
  auto holder = std::make_unique<win32_test::LockHolder>(log_in_.Log(GetParam()));
  ASSERT_EQ(holder->Error(), 0u);
  std::thread release([&holder] {
    std::this_thread::sleep_for(rtl::kLockWait / 4);
    holder.reset();
  });

  const auto start = std::chrono::steady_clock::now();
  const Codes codes = Write("nach dem Warten");
  const Seconds waited = Since(start);
  release.join();
  EXPECT_EQ(codes, Codes{});
  EXPECT_GE(waited, Seconds(0.4)) << "did not wait for the lock";
  EXPECT_EQ(ReadBytes(Backup()), full);
  // The new log under the name this writer gave it.
  EXPECT_EQ(ReadBytes(log_in_.Folder() + "\\" + leaf_),
            protokoll_test::Joined(
                protokoll_test::NewLogLines(protokoll_test::kRotated, "nach dem Warten")));
}

INSTANTIATE_TEST_SUITE_P(Win32, LockOfTheLog,
                         ::testing::Values(Spelling::kAsMade, Spelling::kShortFolder,
                                           Spelling::kLongPathPrefix, Spelling::kDevicePrefix,
                                           Spelling::kOtherDrive, Spelling::kUnc,
                                           Spelling::kOtherCase, Spelling::kShortLeaf),
                         [](const auto& info) { return NameOf(info.param); });

TEST_F(SeveralWriters, ProcessesUnderEverySpellingOfTheFolderKeepEveryEntryAndOnlyFullBackups) {
  const SpelledLog log_in(dir_.Path());
  std::vector<std::string> folders;
  for (const Spelling spelling :
       {Spelling::kAsMade, Spelling::kShortFolder, Spelling::kLongPathPrefix,
        Spelling::kDevicePrefix, Spelling::kOtherDrive, Spelling::kUnc}) {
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

TEST_F(KilledWriter, HoldingTheLockLetsTheNextRotationThroughAtOnceAndLeavesNothingBehind) {
  log_.SetCount(kCount);
  const std::string full = protokoll_test::AnotherProgramsLines(1100);
  WriteBytes(LogPath(), full);
  win32_test::LockHolder holder(LogPath().string());
  ASSERT_EQ(holder.Error(), 0u);
  holder.Kill();

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Write("nach dem Ende"), Codes{});
  EXPECT_LT(Since(start), Seconds(1)) << "waited for the lock of a writer that is gone";
  EXPECT_EQ(ReadBytes(BackupPath()), full);
  EXPECT_EQ(protokoll_test::ListDirectory(dir_.Path()), "PROTOKOL.BAK PROTOKOL.TXT");
}

using WriterMeetingANewLog = protokoll_test::LogTest;

TEST_F(WriterMeetingANewLog, BeforeItsNameWaitsAndAppendsToItWithoutACode) {
  auto creator =
      std::make_unique<win32_test::HoldingProgram>("stop_after_create.exe", Quoted(dir_.Name()));
  ASSERT_EQ(creator->Error(), 0u);
  std::thread release([&creator] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    creator.reset();  // it goes on, names the log and ends
  });

  const Codes codes = Write("danach");
  release.join();
  EXPECT_EQ(codes, Codes{});
  const std::vector<std::string> lines = protokoll_test::SplitLines(ReadBytes(LogPath()));
  ASSERT_EQ(lines.size(), std::size(protokoll_test::kHeader) + 3)
      << "not one log of the other writer's and this one's entry";
  EXPECT_EQ(protokoll_test::EntryTextOf(lines[lines.size() - 2]), "angehalten");
  EXPECT_EQ(lines.back(), protokoll_test::EntryLine("danach"));
}

}  // namespace
