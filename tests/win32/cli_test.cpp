// protokoll.exe under Wine, started from this program as Windows starts a
// console program: its arguments in the ANSI code page, the options in GNU
// form and getopt's messages as on Linux, lines on standard input, and the
// exit status of a failed entry.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "log_lines.h"
#include "options.h"
#include "temp_dir.h"
#include "win32_test_files.h"

namespace {

using protokoll_test::ReadBytes;
using Entries = std::vector<std::string>;

struct Ending {
  DWORD status = 0;
  std::string errors;
};

// Starts protokoll.exe with `arguments` (a command line's rest, quoted as
// needed), hands it `input` and closes it, and waits for its end.
Ending RunProtokoll(const std::string& arguments, const std::string& input = {}) {
  win32_test::ChildProgram program("protokoll.exe", arguments,
                                   {.input = input, .errors_in_output = true});
  win32_test::ChildProgram::Ending ending = program.Finish();
  return {ending.code, std::move(ending.output)};
}

Entries EntriesIn(const std::string& log) {
  return protokoll_test::EntryTextsAfterStart(ReadBytes(log));
}

class ProtokollExe : public ::testing::Test {
 protected:
  std::string Folder() const { return "-d \"" + dir_.Name() + "\" "; }
  std::string Log() const { return dir_.Name() + "\\PROTOKOL.TXT"; }

  protokoll_test::TempDir dir_;
};

TEST_F(ProtokollExe, TakesItsWordsAsOneEntryInTheAnsiCodePage) {
  // Windows-1252: o-umlaut and sharp s have no place in the log and are
  // written as their nearest ASCII; 0x80, the euro sign, has.
  const Ending ending = RunProtokoll(Folder() +
                                     "-c 64K Eintrag \"mit  Leerzeichen\" Gr\xF6\xDF"
                                     "e 5\x80");
  EXPECT_EQ(ending.status, 0u);
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(EntriesIn(Log()), Entries{"Eintrag mit  Leerzeichen Grosse 5\x80"});
}

TEST_F(ProtokollExe, RefusesAValueTheComponentWouldReplaceWithStatus2) {
  const Ending ending = RunProtokoll(Folder() + "--file=ABCDEFGHI.TXT x");
  EXPECT_EQ(ending.status, 2u);
  EXPECT_EQ(ending.errors,
            "protokoll: --file: the log file name must have 1 to 12 characters, not 13\r\n"
            "Try 'protokoll --help' for more information.\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ABCDEFGHI.TXT"));
}

// MinGW's getopt_long reads the options; the messages are the same as glibc's.
TEST_F(ProtokollExe, ReadsOptionsInGnuFormWithGetoptsMessages) {
  const Ending abbreviated = RunProtokoll("--dir=\"" + dir_.Name() + "\" --fi B.TXT x");
  EXPECT_EQ(abbreviated.status, 0u);
  EXPECT_EQ(abbreviated.errors, "");
  EXPECT_EQ(EntriesIn(dir_.Name() + "\\B.TXT"), Entries{"x"});

  const Ending unknown = RunProtokoll(Folder() + "x --bogus=3");
  EXPECT_EQ(unknown.status, 2u);
  EXPECT_EQ(unknown.errors,
            "protokoll: unrecognized option '--bogus=3'\r\n"
            "Try 'protokoll --help' for more information.\r\n");
  // Where MinGW's getopt returns another code than glibc's.
  const Ending flag = RunProtokoll(Folder() + "--vers=2");
  EXPECT_EQ(flag.status, 2u);
  EXPECT_EQ(flag.errors,
            "protokoll: option '--version' doesn't allow an argument\r\n"
            "Try 'protokoll --help' for more information.\r\n");
  EXPECT_FALSE(std::filesystem::exists(Log()));
}

// MinGW's getopt starts over through optreset, which glibc does not know.
TEST(ReadCommandLine, EachCallStartsOver) {
  const char* stopped[] = {"protokoll", "-xf", "A.TXT", nullptr};
  EXPECT_EQ(protokoll_cli::ReadCommandLine(3, stopped).usage_error, "invalid option -- 'x'");
  const char* moved[] = {"protokoll", "eins", "-f", "B.TXT", "zwei", nullptr};
  for (int i = 0; i < 2; ++i) {
    const protokoll_cli::CommandLine line = protokoll_cli::ReadCommandLine(5, moved);
    EXPECT_EQ(line.outcome, protokoll_cli::CommandLine::Outcome::kRun) << line.usage_error;
    EXPECT_EQ(line.settings.filename, "B.TXT");
    EXPECT_EQ(line.settings.words, (std::vector<std::string>{"eins", "zwei"}));
  }
}

TEST_F(ProtokollExe, WritesEveryLineOfStandardInput) {
  if (::GetConsoleCP() != 0) {
    GTEST_SKIP() << "the lines are ANSI text, which a console would read in its code page "
                 << ::GetConsoleCP();
  }
  // Without a console, as under Wine here, the input is in the ANSI code page.
  const Ending ending = RunProtokoll(Folder(),
                                     "eins\r\nzwei\n\n  \nGr\xF6\xDF"
                                     "e 5\x80\ndrei");
  EXPECT_EQ(ending.status, 0u);
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(EntriesIn(Log()), (Entries{"eins", "zwei", "Grosse 5\x80", "drei"}));
}

TEST_F(ProtokollExe, EndsWithStatus1AfterAFailedEntryAndSaysWhichAndWhy) {
  const std::string missing = dir_.Name() + "\\fehlt";
  const std::string log = "protokoll: " + missing + "\\PROTOKOL.TXT: ";
  // The system's own words for its code 2 stand between the folder and "(2)".
  const auto said = [&](const std::string& line, const std::string& text) {
    return line.starts_with(log + "code 1: the log file could not be created: the folder " +
                            missing + ": ") &&
           line.ends_with(" (2); what to do: create the folder; lost entry: \"" + text + "\"");
  };

  const Ending words = RunProtokoll("-d \"" + missing + "\" Eintrag");
  EXPECT_EQ(words.status, 1u);
  ASSERT_TRUE(words.errors.ends_with("\r\n")) << words.errors;
  EXPECT_TRUE(said(words.errors.substr(0, words.errors.size() - 2), "Eintrag")) << words.errors;

  const Ending lines = RunProtokoll("-d \"" + missing + "\"", "eins\nzwei\n");
  EXPECT_EQ(lines.status, 1u);
  const std::size_t first_end = lines.errors.find("\r\n");
  ASSERT_NE(first_end, std::string::npos) << lines.errors;
  EXPECT_TRUE(said(lines.errors.substr(0, first_end), "eins")) << lines.errors;
  // Reading goes on after a failed entry: the same failure again is counted.
  const std::string rest = lines.errors.substr(first_end + 2);
  EXPECT_TRUE(rest.starts_with(log + "1 more entry failed the same way: code 1: ")) << rest;
  EXPECT_TRUE(rest.ends_with(" (2)\r\n")) << rest;
}

}  // namespace
