// Where the log and the backup land, from Path, Filename and Backupsuffix. A
// leading drive prefix stands for the current directory, so these tests work
// from inside their own directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>

#include "log_test.h"
#include "protokoll/protokoll.h"
#include "temp_dir.h"

namespace protokoll_test {
namespace {

namespace fs = std::filesystem;

struct Naming {
  const char* name;
  std::string path;
  std::string filename;
  std::string suffix;
  std::string subdirectory;  // made before the entries, when not empty
  std::string log;           // where the log lands, relative to the directory
  std::string backup;

  friend void PrintTo(const Naming& c, std::ostream* os) { *os << c.name; }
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

  const std::string full = ForeignContent(1024);
  WriteBytes(dir_ / c.log, full);
  log_.SetText("gedreht");

  EXPECT_TRUE(codes_.empty());
  EXPECT_EQ(ReadBytes(dir_ / c.backup), full);
  EXPECT_EQ(ReadBytes(dir_ / c.log), Joined(NewLogLines(kRotated, "gedreht")));
  // The two files and nothing else.
  std::string log_leaf = fs::path(c.log).filename().string();
  std::string backup_leaf = fs::path(c.backup).filename().string();
  if (backup_leaf > log_leaf) std::swap(log_leaf, backup_leaf);
  EXPECT_EQ(ListDirectory((dir_ / c.log).parent_path()), backup_leaf + " " + log_leaf);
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
        Naming{"RelativeDirectory", "LOGS", "X.LOG", "BAK", "LOGS", "LOGS/X.LOG", "LOGS/X.BAK"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace protokoll_test
