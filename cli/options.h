// The command line: the component's properties as options, with the
// component's own defaults, and the entry's words.
//
//   protokoll [OPTION]... [TEXT]...
//   -d, --directory=DIR   Path        -f, --file=NAME      Filename
//   -c, --count=SIZE      Count       -s, --suffix=SUFFIX  Backupsuffix
//   -l, --line-length=N   Linelength  -m, --max-line=SIZE  the bound of a line
//   --no-transliterate    letters outside ASCII dropped, as the test window does
//   -h, --help            --version
//
// As GNU programs read them (getopt_long): options among the words, long
// options abbreviated, "--" the end of the options, getopt's messages.
// A value that the component would replace by its rule (a name of 13
// characters, a Count below 1024) is a usage error that says the rule: a
// script should not write to a name it did not ask for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace protokoll_cli {

// As logger(1) bounds a message.
inline constexpr std::size_t kDefaultMaxLine = 1024;
inline constexpr std::size_t kLargestMaxLine = 1024 * 1024;

struct Settings {
  std::string directory;  // Path; "." unless given
  std::string filename;
  std::int32_t count = 0;
  std::string suffix;
  std::uint8_t line_length = 0;
  // The most bytes of a line of standard input that make entries; the rest
  // of a longer line is cut. From the line length to kLargestMaxLine.
  std::size_t max_line = kDefaultMaxLine;
  // Letters the log cannot hold as their nearest ASCII, unless
  // --no-transliterate asks for the test window's rule.
  bool transliterate = true;
  std::vector<std::string> words;  // TEXT, as given

  // Without TEXT, or with "-" alone, the entries come from standard input.
  bool FromStandardInput() const { return words.empty() || (words.size() == 1 && words[0] == "-"); }
};

struct CommandLine {
  enum class Outcome { kRun, kHelp, kVersion, kUsageError };
  Outcome outcome = Outcome::kRun;
  Settings settings;
  // After "protokoll: ": "--count: the size limit must be ...",
  // "unrecognized option '--bogus'".
  std::string usage_error;
};

CommandLine ReadCommandLine(int argc, const char* const* argv);

}  // namespace protokoll_cli
