// Real programs' output as a terminal shows it: escape sequences gone whole,
// tabs and no-break spaces one space each, only the last update of a line
// that carriage returns write over, and a line that keeps nothing skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test.h"

namespace protokoll_cli_test {
namespace {

using Entries = std::vector<std::string>;
using TerminalOutput = CliTest;

TEST_F(TerminalOutput, IsInTheLogAsTheTerminalShowedIt) {
  struct Case {
    const char* what;
    std::string line;   // without its line feed
    std::string entry;  // empty: no entry
  };
  const Case cases[] = {
      {"gcc -fdiagnostics-color=always",
       "\x1B[01m\x1B[Kfoo.cpp:3:4:\x1B[m\x1B[K \x1B[01;35m\x1B[Kwarning: \x1B[m\x1B[Kunused "
       "variable \xE2\x80\x98x\xE2\x80\x99 [\x1B[01;35m\x1B[K-Wunused-variable\x1B[m\x1B[K]",
       "foo.cpp:3:4: warning: unused variable 'x' [-Wunused-variable]"},
      {"an erase alone", "\x1B[2K", ""},
      {"a form feed alone", "\f", ""},
      {"ls --color, tput sgr0", "\x1B[0m\x1B[01;34mbin\x1B(B\x1B[m  \x1B[01;32mrun.sh\x1B[0m",
       "bin  run.sh"},
      {"ls --hyperlink", "\x1B]8;;file:///tmp/a.txt\x1B\\a.txt\x1B]8;;\x1B\\", "a.txt"},
      {"a window title ended by the bell", "\x1B]0;user@host: ~\a$ make", "$ make"},
      {"8-bit CSI and OSC in UTF-8",
       "\xC2\x9B"
       "31mrot\xC2\x9B"
       "0m \xC2\x9D"
       "0;Titel\xC2\x9C"
       "fertig\xC2\x85",
       "rot fertig"},
      {"a sequence cut by the line's end", "Fertig\x1B[1", "Fertig"},
      {"a tab", "hello\tworld", "hello world"},
      {"no-break spaces",
       "5\xC2\xA0MB\xC2\xA0"
       "frei",
       "5 MB frei"},
      {"dd status=progress",
       "\r1048576000 bytes (1.0 GB, 1000 MiB) copied, 1 s, 1.6 GB/s"
       "\r2946498560 bytes (2.9 GB, 2.7 GiB) copied, 2 s, 1.5 GB/s",
       "2946498560 bytes (2.9 GB, 2.7 GiB) copied, 2 s, 1.5 GB/s"},
      {"a progress bar erased at the end", "[####    ] 50%\r\x1B[K", ""},
      {"a progress bar and its result", "[####    ] 50%\r\x1B[K[########] 100%\r\r",
       "[########] 100%"},
      {"JSON", R"({"level":"info","msg":"tab\there [1]","path":"C:\\temp"})",
       R"({"level":"info","msg":"tab\there [1]","path":"C:\\temp"})"},
      {"plain ASCII", "make[1]: Entering directory '/src/build' ~ 100% ^C",
       "make[1]: Entering directory '/src/build' ~ 100% ^C"},
  };
  std::string input;
  Entries expected;
  for (const Case& c : cases) {
    input += c.line + "\n";
    if (!c.entry.empty()) expected.push_back(c.entry);
  }
  const Ending ending = RunProgram(InFolder({"-l", "255"}), input);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(EntriesIn(Log()), expected);
}

TEST_F(TerminalOutput, ALineThatKeepsNothingIsSkippedAndTheRunSucceeds) {
  const Ending ending = RunProgram(InFolder(), "\x1B[2K\n");
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(EntriesIn(Log()), Entries{});
}

}  // namespace
}  // namespace protokoll_cli_test
