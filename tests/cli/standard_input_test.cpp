// Standard input: every line an entry as soon as it has arrived, through a
// pipe that stays open; LF and CR LF; a last line without its end; UTF-8
// made Windows-1252 and the character rule after it; long lines as several
// entries; blank lines, and lines that keep nothing, skipped; a failed entry reported and reading
// going on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_test.h"

namespace protokoll_cli_test {
namespace {

namespace fs = std::filesystem;
using protokoll_test::ReadBytes;
using Entries = std::vector<std::string>;

using StandardInput = CliTest;

TEST_F(StandardInput, EachLineIsInTheLogBeforeTheNextIsSent) {
  Program program(Command());
  struct Step {
    const char* sent;
    const char* entry;
  };
  // UTF-8 in: o-umlaut and sharp s have no place in the log and are written
  // as their nearest ASCII; the euro sign is Windows-1252's 0x80, which it keeps.
  const Step steps[] = {
      {"erste Zeile\n", "erste Zeile"},
      {"mit CR LF\r\n", "mit CR LF"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e: 5 \xE2\x82\xAC\n",
       "Grosse: 5 \x80"},
      {"Tab\tund\xC2\xA0NBSP\n", "Tab und NBSP"},
  };
  Entries expected;
  for (const Step& step : steps) {
    program.Send(step.sent);
    expected.push_back(step.entry);
    ASSERT_TRUE(Eventually([&] { return EntriesIn(Log()) == expected; }))
        << "after " << step.sent << " the log holds " << ::testing::PrintToString(EntriesIn(Log()));
  }
  // A line that comes in two pieces is one entry, once its end has come.
  program.Send("in zwei ");
  ASSERT_TRUE(Eventually([&] { return program.Unread() == 0; }));
  program.Send("Teilen\n");
  expected.push_back("in zwei Teilen");
  ASSERT_TRUE(Eventually([&] { return EntriesIn(Log()) == expected; }));
  EXPECT_TRUE(program.Running()) << "the input is still open";

  program.Send("ohne Zeilenende");
  program.CloseInput();
  const Ending ending = program.Wait();
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, "");
  expected.push_back("ohne Zeilenende");
  EXPECT_EQ(EntriesIn(Log()), expected);
}

TEST_F(StandardInput, ADashAloneReadsItToo) {
  const Ending ending = RunProgram(InFolder({"-"}), "eins\nzwei\n");
  EXPECT_EQ(ending.status, 0) << ending.errors;
  EXPECT_EQ(EntriesIn(Log()), (Entries{"eins", "zwei"}));
}

TEST_F(StandardInput, BlankLinesMakeNoEntry) {
  const Ending ending = RunProgram(InFolder(), "\n\r\n   \n\t \neins\n\n");
  EXPECT_EQ(ending.status, 0) << ending.errors;
  EXPECT_EQ(EntriesIn(Log()), (Entries{"eins"}));
}

TEST_F(StandardInput, ALongLineIsWrittenAsSeveralEntriesOfTheLineLength) {
  // The line length counts what the log keeps: by the window's rule the
  // umlauts go first. Each piece after the first is marked as a continuation.
  const std::string line =
      "\xC3\xA4"
      "0123456789"
      "\xC3\xBC"
      "0123456789abcdefghij"
      "klmno";
  const Ending ending = RunProgram(InFolder({"--no-transliterate", "-l", "20"}), line + "\nkurz\n");
  EXPECT_EQ(ending.status, 0) << ending.errors;
  EXPECT_EQ(EntriesIn(Log()), (Entries{"01234567890123456789", "...abcdefghijklmno", "kurz"}));

  // The default of 57 fills the log's 80 columns.
  const Ending defaults =
      RunProgram({"-d", dir_.Name(), "-f", "B.TXT"}, std::string(60, 'x') + "\n");
  EXPECT_EQ(EntriesIn(dir_ / "B.TXT"), (Entries{std::string(57, 'x'), "...xxx"}));
}

TEST_F(StandardInput, ALineWithNothingTheLogKeepsIsSkippedLikeABlankOne) {
  const Ending ending = RunProgram(InFolder({"--no-transliterate"}), "\xC3\xA4\xC3\xB6\xC3\xBC\n\f\nweiter\n");
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(EntriesIn(Log()), (Entries{"weiter"}));
}

TEST_F(StandardInput, AFailedEntryIsReportedAtOnceAndTheNextLineIsWritten) {
  protokoll_test::WriteBytes(Log(), "schreibgeschuetzt\r\n");
  WriteProtect(Log());
  Program program(Command());

  program.Send("geht nicht\n");
  const std::string message =
      "protokoll: " + Shown() +
      ": code 6: the log file could not be opened for writing: Permission denied (13); what to "
      "do: make the log writable, or end what holds it; lost entry: \"geht nicht\"\n";
  ASSERT_TRUE(Eventually([&] { return program.ErrorsSoFar() == message; }))
      << program.ErrorsSoFar();
  fs::permissions(Log(), fs::perms::owner_read | fs::perms::owner_write);
  program.Send("geht wieder\n");
  program.CloseInput();

  const Ending ending = program.Wait();
  EXPECT_EQ(ending.status, 1) << "one entry failed";
  EXPECT_EQ(ending.errors, message);
  EXPECT_TRUE(ReadBytes(Log()).starts_with("schreibgeschuetzt\r\n"));
  EXPECT_EQ(EntriesIn(Log()), (Entries{"geht wieder"}));
}

}  // namespace
}  // namespace protokoll_cli_test
