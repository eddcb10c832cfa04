// Failed entries: each failure is one line on standard error with the log
// file as the user knows it, the code or the failed write, the system's
// reason and number, what to do and the entry that was lost; the same failure
// again is counted and said once at the end; the program ends with status 1
// and the files stay as the failure leaves them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli_test.h"
#include "named_cases.h"
#include "small_tmpfs.h"

namespace protokoll_cli_test {
namespace {

using protokoll_test::PrintTo;

namespace fs = std::filesystem;
using protokoll_test::CanRunAsNobody;
using protokoll_test::ChildProcess;
using protokoll_test::FillUp;
using protokoll_test::ReadBytes;
using protokoll_test::SmallTmpfs;
using protokoll_test::WriteBytes;

// What lies at `path`; a link is not followed (one leads to /dev/full).
std::string Contents(const fs::path& path) {
  if (fs::is_symlink(path)) return "-> " + fs::read_symlink(path).string();
  if (fs::is_directory(path)) return "a folder";
  return ReadBytes(path);
}

// The program with `arguments` as the user nobody, standard input empty:
// its status and standard error.
Ending RunAsNobody(const std::vector<std::string>& arguments) {
  ChildProcess child(
      [&] {
        int pipe_ends[2];
        if (::pipe(pipe_ends) != 0) return std::string("no pipe");
        const pid_t pid = ::fork();
        if (pid == 0) {
          ::close(pipe_ends[0]);
          ::dup2(pipe_ends[1], STDERR_FILENO);
          ::close(STDIN_FILENO);  // as closed input; the words are the entry
          std::vector<std::string> command{ProgramPath()};
          command.insert(command.end(), arguments.begin(), arguments.end());
          std::vector<char*> argv;
          for (std::string& word : command) argv.push_back(word.data());
          argv.push_back(nullptr);
          ::execv(argv[0], argv.data());
          ::_exit(127);
        }
        ::close(pipe_ends[1]);
        std::string errors;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
          errors.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(pipe_ends[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "\n" + errors;
      },
      ChildProcess::User::kNobody);
  const protokoll_test::ChildResult result = child.Wait();
  Ending ending;
  if (!result.succeeded) {
    ending.errors = result.output;
    return ending;
  }
  const std::size_t newline = result.output.find('\n');
  ending.exited = true;
  ending.status = std::stoi(result.output.substr(0, newline));
  ending.errors = result.output.substr(newline + 1);
  return ending;
}

std::string Replaced(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find("{}")) != std::string::npos;) text.replace(at, 2, folder);
  return text;
}

const std::string kFull(2000, 'v');  // a log past the Count of 1024 the cases give

enum class Where { kFolder, kSmallDisk };
enum class Who { kUser, kNobody };

struct FailureCase {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  // After -d with the test's folder, unless they give -d: "{}" stands for the folder.
  std::vector<std::string> arguments;
  const char* log;  // the log file as shown, in the folder
  // After the log file's name and before "; lost entry: ...": "{}" stands for
  // the test's folder as shown.
  std::string what;
  Who who = Who::kUser;
  Where where = Where::kFolder;
};

// Shown by its name in the test list.
const std::string kMissing = "No such file or directory (2)";
const std::string kDenied = "Permission denied (13)";
const std::string kMakeLogWritable = "what to do: make the log writable, or end what holds it";

const FailureCase kFailures[] = {
    {"MissingFolder",
     [](const fs::path&) {},
     {"-f", "FEHLT\\P.TXT"},
     "FEHLT/P.TXT",
     "code 1: the log file could not be created: the folder {}/FEHLT: " + kMissing +
         "; what to do: create the folder"},
    {"FolderOfAFile",
     [](const fs::path& dir) { WriteBytes(dir / "DATEI", "kein Ordner\n"); },
     {"-f", "DATEI\\P.TXT"},
     "DATEI/P.TXT",
     "code 1: the log file could not be created: the folder {}/DATEI: Not a directory (20); "
     "what to do: name a folder with -d, not a file"},
    {"FolderNameTooLong",
     [](const fs::path&) {},
     {"-d", "{}/" + std::string(300, 'o')},
     "",  // the name below
     "code 1: the log file could not be created: the folder {}/" + std::string(300, 'o') +
         ": File name too long (36); what to do: choose a shorter folder with -d"},
    {"FolderTheUserMayNotWrite",
     [](const fs::path&) {},  // the test's folder is root's, 0755
     {},
     "PROTOKOL.TXT",
     "code 1: the log file could not be created: the folder {}: " + kDenied +
         "; what to do: give the writer the right to create files in the folder",
     Who::kNobody},
    {"LogNameOfAFolder",
     [](const fs::path& dir) { fs::create_directory(dir / "PROTOKOL.TXT"); },
     {},
     "PROTOKOL.TXT",
     "code 1: the log file could not be created: Is a directory (21); what to do: choose another "
     "log file name with -f, or move the folder away"},
    {"WriteProtectedLog",
     [](const fs::path& dir) {
       WriteBytes(dir / "PROTOKOL.TXT", "alt\r\n");
       WriteProtect(dir / "PROTOKOL.TXT");
     },
     {},
     "PROTOKOL.TXT",
     "code 6: the log file could not be opened for writing: " + kDenied + "; " + kMakeLogWritable},
    {"LogTheUserMayNotWrite",
     [](const fs::path& dir) {
       WriteBytes(dir / "PROTOKOL.TXT", "alt\r\n");  // root's, 0644
       fs::permissions(dir, fs::perms::all);
     },
     {},
     "PROTOKOL.TXT",
     "code 6: the log file could not be opened for writing: " + kDenied + "; " + kMakeLogWritable,
     Who::kNobody},
    {"WriteProtectedBackup",
     [](const fs::path& dir) {
       WriteBytes(dir / "PROTOKOL.TXT", kFull);
       WriteBytes(dir / "PROTOKOL.BAK", "alte Sicherung\r\n");
       WriteProtect(dir / "PROTOKOL.BAK");
     },
     {"-c", "1024"},
     "PROTOKOL.TXT",
     "code 3: the old backup file could not be deleted; what to do: make the backup writable, or "
     "end what holds it"},
    // LOGABC with the suffix \Z: the backup LOG\Z lies in a folder that is not there.
    {"BackupInAMissingFolder",
     [](const fs::path& dir) { WriteBytes(dir / "LOGABC", kFull); },
     {"-c", "1024", "-f", "LOGABC", "-s", "\\Z"},
     "LOGABC",
     "code 4: the log file could not be renamed to the backup's name; what to do: choose a backup "
     "suffix (-s) that names a file beside the log"},
    {"FullDevice",
     [](const fs::path& dir) { fs::create_symlink("/dev/full", dir / "PROTOKOL.TXT"); },
     {},
     "PROTOKOL.TXT",
     "the entry could not be written: No space left on device (28); what to do: free space on the "
     "device"},
    // The log fills its last page: an entry needs another.
    {"FullDiskWithTheLog",
     [](const fs::path& dir) {
       WriteBytes(dir / "PROTOKOL.TXT", std::string(4094, 'a') + "\r\n");
       FillUp(dir / "FUELLER");
     },
     {},
     "PROTOKOL.TXT",
     "the entry could not be written: No space left on device (28); what to do: free space on the "
     "device",
     Who::kUser,
     Where::kSmallDisk},
    {"FullDiskForANewLog",
     [](const fs::path& dir) { FillUp(dir / "FUELLER"); },
     {},
     "PROTOKOL.TXT",
     "the entry could not be written: No space left on device (28); what to do: free space on the "
     "device",
     Who::kUser,
     Where::kSmallDisk},
};

class Failures : public CliTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, PrintOneLineWithWhyAndWhatToDoAndEndWithStatus1) {
  const FailureCase& c = GetParam();
  if (std::string reason; c.who == Who::kNobody && !CanRunAsNobody(&reason)) GTEST_SKIP() << reason;
  fs::path folder = dir_.Path();
  std::string shown_folder = dir_.Name();
  std::unique_ptr<SmallTmpfs> disk;
  if (c.where == Where::kSmallDisk) {
    folder /= "disk";
    shown_folder += "/disk";
    fs::create_directory(folder);
    disk = std::make_unique<SmallTmpfs>(folder, 64 * 1024);
    if (!disk->Mounted()) GTEST_SKIP() << disk->Reason();
  }
  c.prepare(folder);
  const std::string log_before = Contents(folder / "PROTOKOL.TXT");
  const std::string backup_before = Contents(folder / "PROTOKOL.BAK");
  std::vector<std::string> arguments;
  if (c.arguments.empty() || c.arguments[0] != "-d") arguments = {"-d", shown_folder};
  for (const std::string& argument : c.arguments)
    arguments.push_back(Replaced(argument, shown_folder));
  arguments.push_back("Eintrag");

  const Ending ending = c.who == Who::kNobody ? RunAsNobody(arguments) : RunProgram(arguments);

  const std::string log = *c.log ? c.log : std::string(300, 'o') + "/PROTOKOL.TXT";
  EXPECT_TRUE(ending.exited) << ending.errors;
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.errors, "protokoll: " + shown_folder + "/" + log + ": " +
                               Replaced(c.what, shown_folder) + "; lost entry: \"Eintrag\"\n");
  EXPECT_EQ(Contents(folder / "PROTOKOL.TXT"), log_before);
  EXPECT_EQ(Contents(folder / "PROTOKOL.BAK"), backup_before);
}

INSTANTIATE_TEST_SUITE_P(Failures, Failures, ::testing::ValuesIn(kFailures),
                         protokoll_test::CaseName());

using FailedInput = CliTest;

const std::string kNoFolder =
    "code 1: the log file could not be created: the folder {}/fehlt: " + kMissing +
    "; what to do: create the folder";

// The first failure is said with its entry, the others of the same kind counted.
TEST_F(FailedInput, TheSameFailureIsSaidOnceAndCountedAtTheEnd) {
  std::string input;
  for (int i = 1; i <= 100000; ++i) input += "Zeile " + std::to_string(i) + "\n";
  const Ending ending = RunProgram({"-d", dir_.Name() + "/fehlt"}, input);
  const std::string log = "protokoll: " + dir_.Name() + "/fehlt/PROTOKOL.TXT: ";
  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.errors,
            log + Replaced(kNoFolder, dir_.Name()) + "; lost entry: \"Zeile 1\"\n" + log +
                "99,999 more entries failed the same way: code 1: " + kMissing + "\n");
}

// A new kind of failure is said when it first happens, each counted apart.
TEST_F(FailedInput, EachKindOfFailureIsSaidWhenItFirstHappens) {
  const fs::path folder = dir_ / "fehlt";
  Program program({ProgramPath(), "-d", Shown("fehlt")});
  const std::string log = "protokoll: " + Shown("fehlt/PROTOKOL.TXT") + ": ";
  const std::string missing = log + Replaced(kNoFolder, dir_.Name());
  const std::string folder_as_log = log +
                                    "code 1: the log file could not be created: Is a directory "
                                    "(21); what to do: choose another log file name with -f, or "
                                    "move the folder away";

  program.Send("eins\nzwei\n");
  ASSERT_TRUE(Eventually([&] { return !program.ErrorsSoFar().empty(); }));
  fs::create_directories(folder / "PROTOKOL.TXT");
  program.Send("drei\n");
  ASSERT_TRUE(Eventually([&] { return program.ErrorsSoFar().find("drei") != std::string::npos; }));
  program.Send("vier\nfuenf\n");
  program.CloseInput();
  const Ending ending = program.Wait();

  EXPECT_EQ(ending.status, 1);
  EXPECT_EQ(ending.errors,
            missing + "; lost entry: \"eins\"\n" + folder_as_log + "; lost entry: \"drei\"\n" +
                log + "1 more entry failed the same way: code 1: " + kMissing + "\n" + log +
                "2 more entries failed the same way: code 1: Is a directory (21)\n");
}

// A lost entry longer than a message should carry is shortened.
TEST_F(FailedInput, ALongLostEntryIsShortened) {
  const std::string text(100, 'x');
  const Ending ending = RunProgram({"-d", dir_.Name() + "/fehlt", "-l", "200", text});
  EXPECT_EQ(ending.status, 1);
  EXPECT_NE(ending.errors.find("; lost entry: \"" + std::string(80, 'x') + "...\"\n"),
            std::string::npos)
      << ending.errors;
}

}  // namespace
}  // namespace protokoll_cli_test
