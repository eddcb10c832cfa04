// Failed entries: each code the component reports, and its I/O error, is one
// line on standard error with the log file as the user knows it, and the
// program ends with status 1; the files stay as the failure leaves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli_test.h"

namespace protokoll_cli_test {
namespace {

namespace fs = std::filesystem;
using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;

// What lies at `path`; a link is not followed (one leads to /dev/full).
std::string Contents(const fs::path& path) {
  if (fs::is_symlink(path)) return "-> " + fs::read_symlink(path).string();
  if (fs::is_directory(path)) return "a folder";
  return ReadBytes(path);
}

const std::string kFull(2000, 'v');  // a log past the Count of 1024 the cases give

struct FailureCase {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  std::vector<std::string> arguments;  // after -d with the test's folder
  const char* log;                     // the log file as shown, in the folder
  const char* what;                    // after the log file's name
};

// Shown by its name in the test list.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

const FailureCase kFailures[] = {
    {"MissingFolder",
     [](const fs::path&) {},
     {"-f", "FEHLT\\P.TXT"},
     "FEHLT/P.TXT",
     "code 1: the log file could not be created"},
    {"LogNameOfAFolder",
     [](const fs::path& dir) { fs::create_directory(dir / "PROTOKOL.TXT"); },
     {},
     "PROTOKOL.TXT",
     "code 1: the log file could not be created"},
    {"WriteProtectedLog",
     [](const fs::path& dir) {
       WriteBytes(dir / "PROTOKOL.TXT", "alt\r\n");
       WriteProtect(dir / "PROTOKOL.TXT");
     },
     {},
     "PROTOKOL.TXT",
     "code 6: the log file could not be opened to measure its size"},
    {"WriteProtectedBackup",
     [](const fs::path& dir) {
       WriteBytes(dir / "PROTOKOL.TXT", kFull);
       WriteBytes(dir / "PROTOKOL.BAK", "alte Sicherung\r\n");
       WriteProtect(dir / "PROTOKOL.BAK");
     },
     {"-c", "1024"},
     "PROTOKOL.TXT",
     "code 3: the old backup file could not be deleted"},
    // LOGABC with the suffix \Z: the backup LOG\Z lies in a folder that is not there.
    {"BackupInAMissingFolder",
     [](const fs::path& dir) { WriteBytes(dir / "LOGABC", kFull); },
     {"-c", "1024", "-f", "LOGABC", "-s", "\\Z"},
     "LOGABC",
     "code 4: the log file could not be renamed to the backup's name"},
    {"FullDisk",
     [](const fs::path& dir) { fs::create_symlink("/dev/full", dir / "PROTOKOL.TXT"); },
     {},
     "PROTOKOL.TXT",
     "I/O error 112: the entry could not be written: the disk is full"},
};

class Failures : public CliTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, PrintOneLineAndEndWithStatus1) {
  const FailureCase& c = GetParam();
  c.prepare(dir_.Path());
  const std::string log_before = Contents(dir_ / "PROTOKOL.TXT");
  const std::string backup_before = Contents(dir_ / "PROTOKOL.BAK");
  std::vector<std::string> arguments = c.arguments;
  arguments.push_back("Eintrag");

  const Ending ending = RunProgram(InFolder(arguments));

  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.errors, "protokoll: " + Shown(c.log) + ": " + c.what + "\n");
  EXPECT_EQ(Contents(dir_ / "PROTOKOL.TXT"), log_before);
  EXPECT_EQ(Contents(dir_ / "PROTOKOL.BAK"), backup_before);
}

INSTANTIATE_TEST_SUITE_P(Failures, Failures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return info.param.name; });

using FailedInput = CliTest;

TEST_F(FailedInput, EveryFailedLineIsReportedAndTheStatusIs1) {
  const Ending ending = RunProgram({"-d", dir_.Name() + "/fehlt"}, "eins\nzwei\n");
  const std::string line = "protokoll: " + dir_.Name() +
                           "/fehlt/PROTOKOL.TXT: code 1: the log file could not be created\n";
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.errors, line + line);
}

}  // namespace
}  // namespace protokoll_cli_test
