// The options: each property's rule, each usage error with its status and
// message, the values at the rules' bounds with what they do, GNU's forms of
// writing options, --help and --version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli_test.h"
#include "named_cases.h"
#include "options.h"

namespace protokoll_cli_test {
namespace {

using protokoll_test::PrintTo;

namespace fs = std::filesystem;
using protokoll_test::ListDirectory;
using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;

struct UsageErrorCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;  // after "protokoll: "
};

// Shown by its name in the test list.
// A value that the component would replace is refused with its rule.
const UsageErrorCase kUsageErrors[] = {
    {"CountBelow1024",
     {"-c", "1023"},
     "--count: the size limit must be from 1024 to 2147483647 bytes, not 1023"},
    {"CountZero",
     {"--count=0"},
     "--count: the size limit must be from 1024 to 2147483647 bytes, not 0"},
    {"CountNegative",
     {"--count=-1"},
     "--count: the size limit must be from 1024 to 2147483647 bytes, not -1"},
    {"CountPastTheLargest",
     {"-c", "2147483648"},
     "--count: the size limit must be from 1024 to 2147483647 bytes, not 2147483648"},
    {"CountOfGigabytes",
     {"-c", "2G"},
     "--count: the size limit must be from 1024 to 2147483647 bytes, not 2G"},
    {"CountNotASize",
     {"-c", "1.5K"},
     "--count: 1.5K is not a size in bytes (such as 4096, 64K or 1M)"},
    {"CountOfAnUnknownUnit",
     {"-c", "64X"},
     "--count: 64X is not a size in bytes (such as 4096, 64K or 1M)"},
    {"FilenameOf13Characters",
     {"-f", "ABCDEFGHI.TXT"},
     "--file: the log file name must have 1 to 12 characters, not 13"},
    {"FilenameEmpty", {"-f", ""}, "--file: the log file name must have 1 to 12 characters, not 0"},
    {"SuffixOf4Characters",
     {"-s", "BACK"},
     "--suffix: the backup suffix must have 1 to 3 characters, not 4"},
    {"SuffixEmpty", {"-s", ""}, "--suffix: the backup suffix must have 1 to 3 characters, not 0"},
    // Every rotation would fail: the backup's name is the log's own.
    {"SuffixThatNamesTheLog",
     {"-s", "TXT"},
     "--suffix: with TXT the backup would be the log PROTOKOL.TXT itself; choose another suffix"},
    {"SuffixThatNamesAShortLog",
     {"-f", "LOG", "-s", "LOG"},
     "--suffix: with LOG the backup would be the log LOG itself; choose another suffix"},
    {"LineLength19",
     {"-l", "19"},
     "--line-length: the line length must be from 20 to 255 characters, not 19"},
    {"LineLength0",
     {"--line-length=0"},
     "--line-length: the line length must be from 20 to 255 characters, not 0"},
    {"LineLength256",
     {"-l", "256"},
     "--line-length: the line length must be from 20 to 255 characters, not 256"},
    {"LineLengthNotANumber", {"-l", "zwanzig"}, "--line-length: zwanzig is not a number"},
    {"DirectoryEmpty",
     {"-d", ""},
     "--directory: the directory must not be empty, nor a backslash alone"},
    {"DirectoryABackslashAlone",
     {"-d", "\\"},
     "--directory: the directory must not be empty, nor a backslash alone"},
    {"MaxLineBelowTheLineLength",
     {"-m", "56"},
     "--max-line: the bound of a line must be from the line length, 57, to 1048576 bytes, not 56"},
    // The line length given after it counts.
    {"MaxLineBelowAShorterLineLength",
     {"--max-line=19", "-l", "20"},
     "--max-line: the bound of a line must be from the line length, 20, to 1048576 bytes, not 19"},
    {"MaxLinePastOneMebibyte",
     {"-m", "1025K"},
     "--max-line: the bound of a line must be from the line length, 57, to 1048576 bytes, not "
     "1025K"},
    {"MaxLineNegative",
     {"--max-line=-1"},
     "--max-line: the bound of a line must be from the line length, 57, to 1048576 bytes, not -1"},
    {"MaxLineNotASize",
     {"-m", "1.5K"},
     "--max-line: 1.5K is not a size in bytes (such as 4096, 64K or 1M)"},
    {"UnknownOption", {"--verbose"}, "unrecognized option '--verbose'"},
    {"MissingValue", {"--count"}, "option '--count' requires an argument"},
    // An empty value after '=' is a value, which the rule refuses.
    {"EmptyValue", {"--file="}, "--file: the log file name must have 1 to 12 characters, not 0"},
};

class UsageErrors : public CliTest, public ::testing::WithParamInterface<UsageErrorCase> {};

TEST_P(UsageErrors, EndWithStatus2TheRuleAndNoLog) {
  // The folder first, so that each case's own -d comes last and counts.
  const Ending ending = RunProgram(InFolder(GetParam().arguments));
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 2);
  EXPECT_EQ(ending.errors, std::string("protokoll: ") + GetParam().message +
                               "\nTry 'protokoll --help' for more information.\n");
  EXPECT_EQ(ending.output, "");
  EXPECT_EQ(ListDirectory(dir_.Path()), "") << "a usage error writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Options, UsageErrors, ::testing::ValuesIn(kUsageErrors),
                         protokoll_test::CaseName());

// What GNU getopt says, word for word: the first error ends the reading.
const UsageErrorCase kGetoptErrors[] = {
    {"UnknownLongOption", {"--bogus"}, "unrecognized option '--bogus'"},
    {"UnknownLongOptionWithItsValue", {"--bogus=3"}, "unrecognized option '--bogus=3'"},
    {"UnknownShortOption", {"-x"}, "invalid option -- 'x'"},
    {"UnknownShortOptionBeforeAKnownOne", {"-xc", "1024"}, "invalid option -- 'x'"},
    // No two names here begin alike, but every one begins with nothing.
    {"AmbiguousAbbreviation",
     {"--=x"},
     "option '--=x' is ambiguous; possibilities: '--directory' '--file' '--count' '--suffix' "
     "'--line-length' '--max-line' '--no-transliterate' '--help' '--version'"},
    {"MissingArgumentOfAShortOption", {"-s"}, "option requires an argument -- 's'"},
    {"MissingArgumentOfALongOption", {"--directory"}, "option '--directory' requires an argument"},
    {"MissingArgumentOfAnAbbreviation", {"--max"}, "option '--max-line' requires an argument"},
    {"ArgumentToAFlag", {"--help=x"}, "option '--help' doesn't allow an argument"},
    {"ArgumentToAnAbbreviatedFlag", {"--vers=2"}, "option '--version' doesn't allow an argument"},
    {"ArgumentToNoTransliterate",
     {"--no-transliterate=yes"},
     "option '--no-transliterate' doesn't allow an argument"},
    // The words go to the end, the options after them are read.
    {"UnknownOptionAfterTheWords", {"eins", "zwei", "--bogus"}, "unrecognized option '--bogus'"},
    {"RuleOfAnOptionAfterTheWords",
     {"eins", "-l", "19"},
     "--line-length: the line length must be from 20 to 255 characters, not 19"},
    {"TheFirstErrorCounts", {"--bogus", "-x", "-c", "1"}, "unrecognized option '--bogus'"},
    {"ARuleBeforeAnUnknownOption",
     {"-c", "1", "--bogus"},
     "--count: the size limit must be from 1024 to 2147483647 bytes, not 1"},
    // The rule names the option whole, however it was given.
    {"RuleOfAnAbbreviation",
     {"--cou=12"},
     "--count: the size limit must be from 1024 to 2147483647 bytes, not 12"},
    {"RuleOfAnAbbreviationWithItsValueNext",
     {"--suf", "BACK"},
     "--suffix: the backup suffix must have 1 to 3 characters, not 4"},
    {"EmptyDirectoryAfterTheEqualsSign",
     {"--directory="},
     "--directory: the directory must not be empty, nor a backslash alone"},
};

INSTANTIATE_TEST_SUITE_P(GetoptWords, UsageErrors, ::testing::ValuesIn(kGetoptErrors),
                         protokoll_test::CaseName());

// A value at a rule's bound, or written the GNU way, is taken as it stands.
struct AcceptedCase {
  const char* name;
  std::vector<std::string> arguments;  // after -d with the test's folder
  std::size_t existing_log = 0;        // bytes of an earlier log, 0 for none
  const char* log;                     // the file that takes the entry
  const char* backup;                  // the backup afterwards, "" for none
  std::vector<std::string> entries;    // what the log holds afterwards
};

// Shown by its name in the test list.
const AcceptedCase kAccepted[] = {
    {"Defaults", {"Eintrag"}, 0, "PROTOKOL.TXT", "", {"Eintrag"}},
    {"Count1024Rotates", {"-c", "1024", "x"}, 1024, "PROTOKOL.TXT", "PROTOKOL.BAK", {"x"}},
    {"Count64KIs65536Bytes", {"-c", "64K", "x"}, 65535, "PROTOKOL.TXT", "", {"x"}},
    {"Count64KRotatesAt65536", {"--count=64K", "x"}, 65536, "PROTOKOL.TXT", "PROTOKOL.BAK", {"x"}},
    {"Count1MIs1048576Bytes", {"-c1M", "x"}, 1048575, "PROTOKOL.TXT", "", {"x"}},
    {"CountLargest", {"-c", "2147483647", "x"}, 40000, "PROTOKOL.TXT", "", {"x"}},
    {"DefaultCountRotatesAt32000", {"x"}, 32000, "PROTOKOL.TXT", "PROTOKOL.BAK", {"x"}},
    {"Filename12Characters", {"-f", "ABCDEFGH.LOG", "x"}, 0, "ABCDEFGH.LOG", "", {"x"}},
    {"SuffixOfOneLetter",
     {"-s", "B", "-c", "1024", "x"},
     2000,
     "PROTOKOL.TXT",
     "PROTOKOL.B",
     {"x"}},
    {"SuffixKeepsItsCase",
     {"--suffix=old", "-c", "1024", "x"},
     2000,
     "PROTOKOL.TXT",
     "PROTOKOL.old",
     {"x"}},
    {"LineLength20SplitsLongerTexts",
     {"-l", "20", "abcdefghijklmnopqrstuvwxy"},
     0,
     "PROTOKOL.TXT",
     "",
     {"abcdefghijklmnopqrst", "...uvwxy"}},
    {"LineLength255",
     {"-l", "255", std::string(255, 'a')},
     0,
     "PROTOKOL.TXT",
     "",
     {std::string(255, 'a')}},
    // The bound is one of standard input's lines: the words are written whole.
    {"WordsHaveNoBound",
     {"-l", "20", "-m", "20", std::string(45, 'a')},
     0,
     "PROTOKOL.TXT",
     "",
     {std::string(20, 'a'), "..." + std::string(17, 'a'), "..." + std::string(8, 'a')}},
    {"WordsJoinedBySingleSpaces",
     {"eins", "zwei  drei", "vier"},
     0,
     "PROTOKOL.TXT",
     "",
     {"eins zwei  drei vier"}},
    {"DoubleDashBeforeADashedText", {"--", "-x", "--y"}, 0, "PROTOKOL.TXT", "", {"-x --y"}},
    {"OptionsAmongTheWords", {"eins", "-f", "B.TXT", "zwei"}, 0, "B.TXT", "", {"eins zwei"}},
    {"TheLastOfARepeatedOptionCounts", {"-f", "A.TXT", "--file=B.TXT", "x"}, 0, "B.TXT", "", {"x"}},
};

class AcceptedValues : public CliTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedValues, WriteWhereAndWhatTheyAskFor) {
  const AcceptedCase& c = GetParam();
  const std::string earlier =
      c.existing_log > 0 ? std::string(c.existing_log - 2, 'a') + "\r\n" : "";
  if (!earlier.empty()) WriteBytes(dir_ / "PROTOKOL.TXT", earlier);

  const Ending ending = RunProgram(InFolder(c.arguments));

  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(EntriesIn(dir_ / c.log), c.entries);
  if (*c.backup != '\0') {
    EXPECT_EQ(ReadBytes(dir_ / c.backup), earlier);
  } else if (!earlier.empty()) {
    EXPECT_TRUE(ReadBytes(dir_ / c.log).starts_with(earlier)) << "appended to the earlier log";
  }
  std::vector<std::string> files{c.log};
  if (*c.backup != '\0') files.push_back(c.backup);
  if (!earlier.empty() && std::string(c.log) != "PROTOKOL.TXT") files.push_back("PROTOKOL.TXT");
  std::sort(files.begin(), files.end());
  std::string expected;
  for (const std::string& file : files) expected += (expected.empty() ? "" : " ") + file;
  EXPECT_EQ(ListDirectory(dir_.Path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Options, AcceptedValues, ::testing::ValuesIn(kAccepted),
                         protokoll_test::CaseName());

// The GNU forms of writing options, and the sizes as they have been written.
const AcceptedCase kGnuForms[] = {
    {"AbbreviatedLongOptions",
     {"--suf=OLD", "--cou", "1K", "x"},
     2000,
     "PROTOKOL.TXT",
     "PROTOKOL.OLD",
     {"x"}},
    {"AbbreviationOfOneLetter", {"--f", "B.TXT", "x"}, 0, "B.TXT", "", {"x"}},
    {"ShortOptionWithItsValueAttached", {"-fB.TXT", "x"}, 0, "B.TXT", "", {"x"}},
    // The next argument is the value, even when it begins with a dash.
    {"AValueThatBeginsWithADash", {"-f", "-B.TXT", "x"}, 0, "-B.TXT", "", {"x"}},
    {"AValueThatBeginsWithTwoDashes", {"--file", "--B.TXT", "x"}, 0, "--B.TXT", "", {"x"}},
    {"OptionsAfterTheWords", {"eins", "zwei", "--file", "B.TXT"}, 0, "B.TXT", "", {"eins zwei"}},
    {"OptionsAfterTheDoubleDashAreWords",
     {"eins", "--", "-f", "B.TXT", "--bogus"},
     0,
     "PROTOKOL.TXT",
     "",
     {"eins -f B.TXT --bogus"}},
    {"TheLastOfAnOptionAndItsAbbreviationCounts",
     {"--file=A.TXT", "-fC.TXT", "--fil", "B.TXT", "x"},
     0,
     "B.TXT",
     "",
     {"x"}},
    {"NoTransliterate", {"--no-transliterate", "Eintrag"}, 0, "PROTOKOL.TXT", "", {"Eintrag"}},
    {"CountInLowerCase", {"-c", "64k", "x"}, 65536, "PROTOKOL.TXT", "PROTOKOL.BAK", {"x"}},
    {"CountInKb", {"-c", "64kb", "x"}, 65535, "PROTOKOL.TXT", "", {"x"}},
    {"CountInKiB", {"--count=64KiB", "x"}, 65536, "PROTOKOL.TXT", "PROTOKOL.BAK", {"x"}},
    {"CountInMiB", {"-c", "1MiB", "x"}, 1048575, "PROTOKOL.TXT", "", {"x"}},
    {"CountInBytes", {"-c", "1024B", "x"}, 1024, "PROTOKOL.TXT", "PROTOKOL.BAK", {"x"}},
    {"CountWithASpaceBeforeItsUnit", {"-c", "64 K", "x"}, 65535, "PROTOKOL.TXT", "", {"x"}},
};

INSTANTIATE_TEST_SUITE_P(GnuForms, AcceptedValues, ::testing::ValuesIn(kGnuForms),
                         protokoll_test::CaseName());

using Options = CliTest;

TEST_F(Options, ATrailingBackslashOfTheDirectoryKeepsTheFolder) {
  const Ending ending = RunProgram({"-d", dir_.Name() + "\\", "x"});
  EXPECT_EQ(ending.status, 0) << ending.errors;
  EXPECT_EQ(EntriesIn(Log()), std::vector<std::string>{"x"});
}

TEST_F(Options, WithoutADirectoryTheLogIsInTheCurrentFolder) {
  protokoll_test::ScopedCurrentDir current(dir_.Path());
  const Ending missing = RunProgram({"-f", "FEHLT\\X.TXT", "x"});
  // The name shown is the one the component forms, as Linux spells it.
  EXPECT_EQ(missing.errors,
            "protokoll: ./FEHLT/X.TXT: code 1: the log file could not be created: the folder "
            "./FEHLT: No such file or directory (2); what to do: create the folder; lost entry: "
            "\"x\"\n");

  const Ending ending = RunProgram({"x"});
  EXPECT_EQ(ending.status, 0) << ending.errors;
  EXPECT_EQ(EntriesIn(Log()), std::vector<std::string>{"x"});
}

TEST_F(Options, HelpSaysHowLongLinesAndCharactersAreTreated) {
  const Ending ending = RunProgram({"--help"});
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.errors, "");
  EXPECT_TRUE(ending.output.starts_with("Usage: protokoll [OPTION]... [TEXT]...\n"));
  for (const char* line :
       {"  -d, --directory=DIR ", "  -f, --file=NAME ", "  -c, --count=SIZE ",
        "  -s, --suffix=SUFFIX ", "  -l, --line-length=N ", "  -m, --max-line=SIZE ",
        "      --no-transliterate ", "  -h, --help ", "      --version "}) {
    EXPECT_NE(ending.output.find(std::string("\n") + line), std::string::npos) << line;
  }
  EXPECT_NE(ending.output.find("each after the first beginning with \"...\""), std::string::npos);
  EXPECT_NE(ending.output.find("\"Gr\xC3\xB6\xC3\x9F"
                               "e\"\nbecomes \"Grosse\""),
            std::string::npos)
      << "the example in UTF-8, as the terminal shows it";
  EXPECT_NE(ending.output.find("\"Gr\xC3\xB6\xC3\x9F"
                               "e\" becomes \"Gre\""),
            std::string::npos)
      << "the window's rule";
  EXPECT_EQ(RunProgram({"-h"}).output, ending.output);
  EXPECT_EQ(RunProgram({"--he"}).output, ending.output);
  // As GNU programs do, the help comes once it is asked for.
  const Ending before_an_error = RunProgram({"eins", "--help", "--bogus"});
  EXPECT_EQ(before_an_error.status, 0);
  EXPECT_EQ(before_an_error.output, ending.output);
  EXPECT_EQ(before_an_error.errors, "");
  EXPECT_EQ(ListDirectory(dir_.Path()), "");
}

TEST_F(Options, VersionNamesTheProgramAndItsVersion) {
  const Ending ending = RunProgram({"--version"});
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(ending.output, "protokoll " PROTOKOLL_VERSION
                           "\nCopyright (c) 2026 The TProtokoll developers"
                           "\nLicense MIT: <https://opensource.org/license/mit>.\n");
  EXPECT_EQ(RunProgram({"eins", "--vers"}).output, ending.output);
}

// As coreutils have it: a help that did not reach its reader is no success.
TEST_F(Options, HelpAndVersionToAFullDiskEndWithStatus1AndTheReason) {
  for (const char* option : {"--help", "--version"}) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    Program::Start start;
    start.standard_output = full;
    Program program({ProgramPath(), option}, start);
    ::close(full);
    program.CloseInput();
    const Ending ending = program.Wait();
    EXPECT_TRUE(ending.exited) << option;
    EXPECT_EQ(ending.status, 1) << option;
    EXPECT_EQ(ending.errors, "protokoll: write error: No space left on device\n") << option;
  }
}

// Read in one process many times, as a program that embeds it would: each
// command line from its start, whatever the one before left behind.
protokoll_cli::CommandLine Read(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "protokoll");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return protokoll_cli::ReadCommandLine(static_cast<int>(arguments.size()), argv.data());
}

using Outcome = protokoll_cli::CommandLine::Outcome;

TEST(ReadCommandLine, NoTransliterateKeepsTheTestWindowsLetters) {
  EXPECT_TRUE(Read({"x"}).settings.transliterate);
  EXPECT_FALSE(Read({"--no-transliterate", "x"}).settings.transliterate);
  EXPECT_FALSE(Read({"x", "--no-t"}).settings.transliterate);
}

TEST(ReadCommandLine, EachCallStartsOver) {
  // The first stops inside a group of options, the others move their words.
  const protokoll_cli::CommandLine stopped = Read({"-xf", "A.TXT"});
  EXPECT_EQ(stopped.outcome, Outcome::kUsageError);
  EXPECT_EQ(stopped.usage_error, "invalid option -- 'x'");
  for (int i = 0; i < 2; ++i) {
    const protokoll_cli::CommandLine line = Read({"eins", "-f", "B.TXT", "zwei"});
    EXPECT_EQ(line.outcome, Outcome::kRun) << line.usage_error;
    EXPECT_EQ(line.settings.filename, "B.TXT");
    EXPECT_EQ(line.settings.words, (std::vector<std::string>{"eins", "zwei"}));
  }
  const protokoll_cli::CommandLine dash = Read({"-", "-l", "20"});
  EXPECT_EQ(dash.settings.line_length, 20);
  EXPECT_EQ(dash.settings.words, std::vector<std::string>{"-"});
  EXPECT_TRUE(dash.settings.FromStandardInput());
}

}  // namespace
}  // namespace protokoll_cli_test
