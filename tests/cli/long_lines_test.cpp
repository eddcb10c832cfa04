// The bound of a line of standard input: of a longer line the first bytes up
// to the bound make entries of the line length, the rest is cut, the cut is
// said once with the line's number, and reading goes on with status 0. The
// line in hand never holds more than the bound, whatever comes.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "cli_test.h"
#include "named_cases.h"

namespace protokoll_cli_test {
namespace {

using protokoll_test::PrintTo;

using Entries = std::vector<std::string>;

// "0123456789012..." of `size` characters, so that each entry shows where
// in the line it begins.
std::string Digits(std::size_t size) {
  std::string text(size, '0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('0' + i % 10);
  return text;
}

// `text`, which has no space, as entries of `length` characters: every piece
// after the first begins with the mark of a continuation, "...".
Entries Pieces(const std::string& text, std::size_t length) {
  Entries pieces{text.substr(0, length)};
  for (std::size_t i = length; i < text.size(); i += length - 3) {
    pieces.push_back("..." + text.substr(i, length - 3));
  }
  return pieces;
}

// "Zeile 1\n" to "Zeile <count>\n", and their entries.
std::string NumberedLines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "Zeile " + std::to_string(i) + "\n";
  return lines;
}
Entries LinesOf(const std::string& lines) {
  Entries entries;
  for (std::size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1) {
    entries.push_back(lines.substr(at, end - at));
  }
  return entries;
}

Entries Joined(std::initializer_list<Entries> parts) {
  Entries all;
  for (const Entries& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string Cut(int line, const char* bytes) {
  return "protokoll: line " + std::to_string(line) + ": cut after " + bytes + " bytes\n";
}

struct CutCase {
  const char* name;
  std::vector<std::string> arguments;  // after -d with the test's folder
  std::string input;
  Entries entries;
  std::string errors;
};

// Shown by its name in the test list.
const std::string kUmlaut = "\xC3\xA4";  // two bytes of input, none in the log

const CutCase kCuts[] = {
    // Once, the line wiped the log and its backup of the 100 entries before it.
    {"ALineOf200000CharactersAfter100Others",
     {"-c", "64K"},
     NumberedLines(100) + Digits(200000) + "\nnachher\n",
     Joined({LinesOf(NumberedLines(100)), Pieces(Digits(1024), 57), {"nachher"}}),
     Cut(101, "1024")},
    {"TheBoundItselfIsNotCut",
     {"-l", "20", "-m", "100"},
     Digits(100) + "\nweiter\n",
     Joined({Pieces(Digits(100), 20), {"weiter"}}),
     ""},
    {"NorTheBoundWithCarriageReturnAndLineFeed",
     {"-l", "20", "-m", "100"},
     Digits(100) + "\r\nweiter\n",
     Joined({Pieces(Digits(100), 20), {"weiter"}}),
     ""},
    {"OneBytePastTheBoundIsCut",
     {"-l", "20", "-m", "100"},
     Digits(101) + "\nweiter\n",
     Joined({Pieces(Digits(100), 20), {"weiter"}}),
     Cut(1, "100")},
    {"ACarriageReturnPastTheBoundWithoutALineFeedIsCut",
     {"-l", "20", "-m", "100"},
     Digits(100) + "\r\r\nweiter\n",
     Joined({Pieces(Digits(100), 20), {"weiter"}}),
     Cut(1, "100")},
    // 10 umlauts and 90 digits are 110 bytes: the bound keeps 100 of them, 80 digits.
    {"TheBoundCountsBytesOfInput",
     {"--no-transliterate", "-l", "20", "-m", "100"},
     [] {
       std::string umlauts;
       for (int i = 0; i < 10; ++i) umlauts += kUmlaut;
       return umlauts + Digits(90) + "\n";
     }(),
     Pieces(Digits(80), 20),
     Cut(1, "100")},
    // Blank lines count among the lines, though they make no entry.
    {"EachCutLineIsSaidOnceWithItsNumber",
     {"-l", "20", "-m", "40"},
     "eins\n" + Digits(45) + "\n\n   \n" + Digits(1000) + "\nzwei\n",
     Joined({{"eins"}, Pieces(Digits(40), 20), Pieces(Digits(40), 20), {"zwei"}}),
     Cut(2, "40") + Cut(5, "40")},
    {"TheLastLineWithoutAnEnd",
     {"-l", "20", "-m", "40"},
     "eins\n" + Digits(100),
     Joined({{"eins"}, Pieces(Digits(40), 20)}),
     Cut(2, "40")},
    {"ABoundAtTheLineLength",
     {"-l", "20", "-m", "20"},
     Digits(45) + "\n",
     Pieces(Digits(20), 20),
     Cut(1, "20")},
    {"ABoundOfKibibytes",
     {"-l", "255", "-m", "2K"},
     Digits(3000) + "\n",
     Pieces(Digits(2048), 255),
     Cut(1, "2048")},
    {"TheLargestBound",
     {"-l", "255", "--max-line=1M", "-c", "2147483647"},
     Digits(1100000) + "\nweiter\n",
     Joined({Pieces(Digits(1048576), 255), {"weiter"}}),
     Cut(1, "1048576")},
    {"TheLastOfARepeatedBoundCounts",
     {"-m", "2000", "-l", "20", "-m", "40"},
     Digits(45) + "\n",
     Pieces(Digits(40), 20),
     Cut(1, "40")},
};

class LongLines : public CliTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(LongLines, AreCutAtTheBoundSaidOnceAndEndWithStatus0) {
  const CutCase& c = GetParam();
  const Ending ending = RunProgram(InFolder(c.arguments), c.input);
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0) << "a cut line counts as written";
  EXPECT_EQ(ending.errors, c.errors);
  const Entries entries = EntriesIn(Log());
  EXPECT_EQ(entries.size(), c.entries.size());
  EXPECT_EQ(entries, c.entries);
}

INSTANTIATE_TEST_SUITE_P(LongLines, LongLines, ::testing::ValuesIn(kCuts),
                         protokoll_test::CaseName());

// The peak of the process's resident memory, in bytes, from /proc.
std::size_t PeakMemory(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;  // in kB
  }
  return 0;
}

using LineInHand = CliTest;

// 100 MB without a line end: the kept part is written as soon as it has come,
// and the program's memory stays as it was.
TEST_F(LineInHand, HoldsNoMoreThanTheBoundOfAnEndlessLine) {
  Program program(Command());
  program.Send("vorher\n");
  const std::string megabyte = Digits(1000000);
  for (int i = 0; i < 100; ++i) program.Send(megabyte);
  ASSERT_TRUE(Eventually([&] { return program.Unread() == 0; }));
  const Entries kept = Joined({{"vorher"}, Pieces(Digits(1024), 57)});
  EXPECT_TRUE(Eventually([&] { return EntriesIn(Log()) == kept; }, std::chrono::seconds(10)))
      << "the kept part waited for the line's end";
  EXPECT_EQ(program.ErrorsSoFar(), Cut(2, "1024"));
  const std::size_t peak = PeakMemory(program.Pid());
  EXPECT_GT(peak, 0u);
  EXPECT_LT(peak, 20u << 20) << "the line grew the program's memory";

  program.Send("\nnachher\n");
  program.CloseInput();
  const Ending ending = program.Wait();
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, Cut(2, "1024"));
  EXPECT_EQ(EntriesIn(Log()), Joined({kept, {"nachher"}}));
}

}  // namespace
}  // namespace protokoll_cli_test
