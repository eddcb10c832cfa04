// Where the log and the backup land, from Path, Filename and Backupsuffix. A
// leading drive prefix stands for the current directory, so these tests work
// from inside their own directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "log_test.h"
#include "named_cases.h"
#include "protokoll/protokoll.h"
#include "temp_dir.h"

namespace protokoll_test {
namespace {

using protokoll_test::PrintTo;

namespace fs = std::filesystem;

struct Naming {
  const char* name;
  std::string path;
  std::string filename;
  std::string suffix;
  std::string subdirectory;  // made before the entries, when not empty
  std::string log;           // where the log lands, relative to the directory
  std::string backup;
};

class LogNames : public LogTest, public ::testing::WithParamInterface<Naming> {
 protected:
  ScopedCurrentDir in_dir_{dir_.Path()};
};

TEST_P(LogNames, TheLogAndItsBackupLandWhereTheNamesSay) {
  const Naming& c = GetParam();
  if (!c.subdirectory.empty()) fs::create_directory(dir_ / c.subdirectory);
  log_.SetPath(c.path);
  log_.SetFilename(c.filename);
  log_.SetBackupsuffix(c.suffix);
  log_.SetCount(1024);

  log_.SetText("neu");
  EXPECT_EQ(ReadBytes(dir_ / c.log), Joined(NewLogLines(kCreated, "neu")));

  const std::string full = AnotherProgramsLines(1024);
  WriteBytes(dir_ / c.log, full);
  log_.SetText("gedreht");

  EXPECT_TRUE(codes_.empty());
  EXPECT_EQ(ReadBytes(dir_ / c.backup), full);
  EXPECT_EQ(ReadBytes(dir_ / c.log), Joined(NewLogLines(kRotated, "gedreht")));
  // The two files and nothing else, each in its own folder.
  std::string log_leaf = fs::path(c.log).filename().string();
  std::string backup_leaf = fs::path(c.backup).filename().string();
  const fs::path log_folder = (dir_ / c.log).parent_path();
  if (log_folder != (dir_ / c.backup).parent_path()) {
    EXPECT_EQ(ListDirectory(log_folder), log_leaf);
    return;
  }
  if (backup_leaf > log_leaf) std::swap(log_leaf, backup_leaf);
  EXPECT_EQ(ListDirectory(log_folder), backup_leaf + " " + log_leaf);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LogNames,
    ::testing::Values(
        // C:\PROTOKOL.TXT and C:\PROTOKOL.BAK
        Naming{"Defaults", "C:", "PROTOKOL.TXT", "BAK", "", "PROTOKOL.TXT", "PROTOKOL.BAK"},
        // C:\PROTOKOL.B
        Naming{"OneLetterSuffix", "C:", "PROTOKOL.TXT", "B", "", "PROTOKOL.TXT", "PROTOKOL.B"},
        // C:\AB, whose backup name C:BAK reaches into the backslash
        Naming{"ShortNameUnderADrive", "C:", "AB", "BAK", "", "AB", "BAK"},
        // .\A, whose backup name is BAK alone
        Naming{"OneLetterNameInTheCurrentDirectory", ".", "A", "BAK", "", "A", "BAK"},
        // C:\LOGS\X.LOG: backslashes inside the path name directories
        Naming{"DirectoryUnderADrive", "C:\\LOGS\\", "X.LOG", "ALT", "LOGS", "LOGS/X.LOG",
               "LOGS/X.ALT"},
        // LOGS\X.LOG, relative without a drive
        Naming{"RelativeDirectory", "LOGS", "X.LOG", "BAK", "LOGS", "LOGS/X.LOG", "LOGS/X.BAK"},
        // LOGS\AB, whose backup name LOGSBAK lies beside the folder, not in it
        Naming{"ShortNameInADirectory", "LOGS", "AB", "BAK", "LOGS", "LOGS/AB", "LOGSBAK"}),
    protokoll_test::CaseName());

// Names whose backup name is another spelling of the log's own name, or
// another name of the very same file: the rotation would delete the log. It
// reports code 4 instead, every time, and both names stay as they were.
struct Alias {
  const char* name;
  std::string path;
  std::string filename;
  std::string suffix;
  std::string log;  // relative to the directory
  // Makes the backup name another name of the log's file; nothing to do when
  // the names alone are the same.
  void (*link)(const fs::path& log, const fs::path& backup);
  std::string backup;
};

class AliasNames : public LogTest, public ::testing::WithParamInterface<Alias> {
 protected:
  ScopedCurrentDir in_dir_{dir_.Path()};
};

TEST_P(AliasNames, GiveCode4AndLeaveTheLog) {
  const Alias& c = GetParam();
  fs::create_directory(dir_ / "sub");
  log_.SetPath(c.path);
  log_.SetFilename(c.filename);
  log_.SetBackupsuffix(c.suffix);
  log_.SetCount(1024);
  const std::string full = AnotherProgramsLines(1100);
  WriteBytes(dir_ / c.log, full);
  if (c.link) c.link(dir_ / c.log, dir_ / c.backup);
  const std::string before = ListDirectory(dir_.Path());

  log_.SetText("Eintrag");
  log_.SetText("Eintrag");

  EXPECT_EQ(TakeCodes(),
            (std::vector<std::int32_t>{TProtokoll::kRenameFailed, TProtokoll::kRenameFailed}));
  EXPECT_EQ(ReadBytes(dir_ / c.log), full);
  EXPECT_EQ(ListDirectory(dir_.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Linux, AliasNames,
    ::testing::Values(
        // .\A and its backup name A
        Alias{"DotPartInTheLogName", ".", "A", "A", "A", nullptr, "A"},
        // C:\sub\\AB and its backup name C:\sub\AB
        Alias{"RepeatedSeparator", "C:\\sub\\\\", "AB", "AB", "sub/AB", nullptr, "sub/AB"},
        Alias{
            "BackupHardLinkedToTheLog", "C:", "PROTOKOL.TXT", "BAK", "PROTOKOL.TXT",
            [](const fs::path& log, const fs::path& backup) { fs::create_hard_link(log, backup); },
            "PROTOKOL.BAK"},
        Alias{"BackupASymbolicLinkToTheLog", "C:", "PROTOKOL.TXT", "BAK", "PROTOKOL.TXT",
              [](const fs::path& log, const fs::path& backup) {
                fs::create_symlink(log.filename(), backup);
              },
              "PROTOKOL.BAK"}),
    protokoll_test::CaseName());

}  // namespace
}  // namespace protokoll_test
