// What a reader finds of a text the log cannot take as it stands: letters
// beyond its characters as their nearest ASCII (or dropped, by the test
// window's rule on request), and a text longer than the line length as
// pieces that end after a word, each further piece marked "...".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test.h"

namespace protokoll_cli_test {
namespace {

using Entries = std::vector<std::string>;
using ReadableText = CliTest;

struct LetterCase {
  const char* what;
  std::string line;       // UTF-8, as a terminal and most programs give it
  std::string nearest;    // the entry by default
  std::string as_window;  // the entry with --no-transliterate
};

const LetterCase kLetters[] = {
    {"German",
     "Gr\xC3\xB6\xC3\x9F"
     "e \xC3\x84pfel",
     "Grosse Apfel", "Gre pfel"},
    {"Polish, not in Windows-1252",
     "\xC5\x81\xC3\xB3"
     "d\xC5\xBA",
     "Lodz", "?d?"},
    {"Nordic letters of their own",
     "\xC3\x86r\xC3\xB8 \xC3\x9E\xC3\xB3rsh\xC3\xB6"
     "fn",
     "AEro THorshofn", "r rshfn"},
    {"Romanian comma letters",
     "\xC8\x98tefan \xC8\x9B"
     "ar\xC4\x83",
     "Stefan tara", "?tefan ?ar?"},
    {"typographic quotes and dashes",
     "\xE2\x80\x9EZitat\xE2\x80\x9C \xE2\x80\x93 \xE2\x80\x98"
     "a\xE2\x80\x99\xE2\x80\xA6",
     "\"Zitat\" - 'a'...", "Zitat  a"},
    {"a narrow no-break space in a figure",
     "1\xE2\x80\xAF"
     "000 MB",
     "1 000 MB", "1?000 MB"},
    {"the euro sign, which the log holds", "5 \xE2\x82\xAC", "5 \x80", "5 \x80"},
    {"another script keeps the window's mark", "\xE6\x97\xA5\xE6\x9C\xAC", "??", "??"},
    {"a malformed byte",
     "a\xFF"
     "b",
     "a?b", "a?b"},
};

TEST_F(ReadableText, LettersTheLogCannotHoldAreTheirNearestAsciiOrDroppedOnRequest) {
  std::string input;
  Entries nearest;
  Entries as_window;
  for (const LetterCase& c : kLetters) {
    input += c.line + "\n";
    nearest.push_back(c.nearest);
    as_window.push_back(c.as_window);
  }
  const Ending ending = RunProgram(InFolder(), input);
  EXPECT_EQ(ending.status, 0) << ending.errors;
  EXPECT_EQ(EntriesIn(Log()), nearest);

  const Ending window = RunProgram(InFolder({"-f", "W.TXT", "--no-transliterate"}), input);
  EXPECT_EQ(window.status, 0) << window.errors;
  EXPECT_EQ(EntriesIn(dir_ / "W.TXT"), as_window);

  // The words of the command line follow the same rule.
  const Ending words = RunProgram(InFolder({"-f", "A.TXT", kLetters[0].line}));
  EXPECT_EQ(words.status, 0) << words.errors;
  EXPECT_EQ(EntriesIn(dir_ / "A.TXT"), Entries{kLetters[0].nearest});
}

struct PiecesCase {
  const char* what;
  std::string text;
  Entries entries;  // at a line length of 20
};

const PiecesCase kPieces[] = {
    {"words end a piece after the space near its end",
     "The quick brown fox jumps over the lazy dog",
     {"The quick brown fox ", "...jumps over the ", "...lazy dog"}},
    {"a word longer than a piece's last quarter is cut where the piece is full",
     "see /usr/lib/x86_64-linux-gnu/libstdc++.so.6 now",
     {"see /usr/lib/x86_64-", "...linux-gnu/libstdc", "...++.so.6 now"}},
    {"a text of the line length is one entry", "exactly twenty chars", {"exactly twenty chars"}},
};

TEST_F(ReadableText, ALongTextIsCutAfterAWordAndEachFurtherPieceMarked) {
  for (const PiecesCase& c : kPieces) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Log());
    const Ending line = RunProgram(InFolder({"-l", "20"}), c.text + "\n");
    EXPECT_EQ(line.status, 0) << line.errors;
    EXPECT_EQ(EntriesIn(Log()), c.entries) << "from standard input";

    std::filesystem::remove(Log());
    const Ending words = RunProgram(InFolder({"-l", "20", c.text}));
    EXPECT_EQ(words.status, 0) << words.errors;
    EXPECT_EQ(EntriesIn(Log()), c.entries) << "from the command line";
  }
}

TEST_F(ReadableText, ThePiecesWithoutTheirMarksGiveTheLineBack) {
  std::string line;
  for (int i = 0; line.size() < 900; ++i) {
    line += "{\"record\":" + std::to_string(i) + ",\"path\":\"/srv/data/" +
            std::string(static_cast<std::size_t>(i % 23), 'x') + "\"} ";
  }
  const Ending ending = RunProgram(InFolder({"-m", "1K"}), line + "\n");
  EXPECT_EQ(ending.status, 0) << ending.errors;
  const Entries entries = EntriesIn(Log());
  ASSERT_GT(entries.size(), 1u);
  std::string joined = entries[0];
  for (std::size_t i = 1; i < entries.size(); ++i) {
    ASSERT_TRUE(entries[i].starts_with("...")) << entries[i];
    joined += entries[i].substr(3);
  }
  EXPECT_EQ(joined, line);
  for (const std::string& entry : entries) EXPECT_LE(entry.size(), 57u) << entry;
}

}  // namespace
}  // namespace protokoll_cli_test
