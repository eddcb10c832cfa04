/*
 * Produces the help text from one constant pattern, in which names in braces stand for the limits
 * and defaults that the program itself uses. HelpText passes the pattern to Filled, which replaces
 * the names in a copy, so a changed constant shows up without touching the text. Figures written
 * out in the prose, such as the 1M of --max-line or the 1024 bytes of the sample message, are not
 * filled in and have to be kept right by hand. The literals break off after \xDF because a hex
 * escape would otherwise take the following "e" as another digit.
 */
#include "help_text.h"

#include <string>
#include <utility>

#include "options.h"
#include "protokoll/protokoll_limits.h"

namespace protokoll_cli {

// Windows-1252: \xF6 is o-umlaut, \xDF sharp s. Kept in step with protokoll.1.
// Each {name} stands for a bound or a default, filled in below.
constexpr std::string_view kHelpPattern =
    "Usage: protokoll [OPTION]... [TEXT]...\n"
    "Write a time-stamped entry into a log file that several programs may share: the\n"
    "TEXT words joined by single spaces, or, without TEXT or with TEXT \"-\", one\n"
    "entry for every line of standard input, written as soon as the line has arrived.\n"
    "\n"
    "  -d, --directory=DIR    the log file's folder (default: the current one)\n"
    "  -f, --file=NAME        the log file's name, {file_bounds} characters\n"
    "                           (default: {default_file})\n"
    "  -c, --count=SIZE       the size in bytes at which the log becomes the backup\n"
    "                           and a new log is started, {count_bounds}; K and M\n"
    "                           stand for 1024 and 1048576 bytes (default: {default_count})\n"
    "  -s, --suffix=SUFFIX    {suffix_bounds} characters that take the place of the last three\n"
    "                           of the log file's name to name the backup\n"
    "                           (default: {default_suffix})\n"
    "  -l, --line-length=N    the most characters of an entry, {length_bounds}\n"
    "                           (default: {default_length})\n"
    "  -m, --max-line=SIZE    the most bytes of a line of standard input that are\n"
    "                           written, from the line length to 1M; K and M as\n"
    "                           for --count (default: {default_max_line})\n"
    "      --no-transliterate  keep letters outside ASCII as the test window does:\n"
    "                           the log drops them (default: their nearest ASCII)\n"
    "  -h, --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "A line of standard input ends with LF or CR LF; the last one needs no end.\n"
    "A line is taken as a terminal shows it: escape sequences (colours, ESC [ ... m,\n"
    "ESC ] ... BEL) are removed whole, a tab or a no-break space becomes one space,\n"
    "and of a line that carriage returns write over (a progress display) only the\n"
    "last update is kept. A line that keeps nothing then, such as an empty one, one\n"
    "of spaces and tabs or an escape sequence alone, makes no entry. A text longer\n"
    "than the line length is not cut off: it is written as several entries, in\n"
    "order, each ending after a space where one falls in its last quarter, and\n"
    "each after the first beginning with \"...\"; joined without their \"...\", the\n"
    "entries give the text back. A line of standard input longer than --max-line\n"
    "bytes is cut there and the rest of it dropped, which is said once on standard\n"
    "error,\n"
    "protokoll: line 17: cut after 1024 bytes\n"
    "and reading goes on. Texts are converted to Windows-1252, from UTF-8 on Linux.\n"
    "On Windows the arguments are read as Unicode, and standard input as UTF-16\n"
    "when it starts with a byte order mark; else each line as UTF-8 where it is\n"
    "valid UTF-8 and in the console's code page where not (the ANSI code page\n"
    "without a console). The log keeps only the characters from 0x20 to 0x80, so\n"
    "a letter or sign beyond them is written as its nearest ASCII: \"Gr\xF6\xDF"
    "e\"\n"
    "becomes \"Grosse\", a Polish L with stroke \"L\", typographic quotes \"; with\n"
    "--no-transliterate they go, as in the test window: \"Gr\xF6\xDF"
    "e\" becomes \"Gre\".\n"
    "\n"
    "An entry that fails prints one line on standard error, with the reason, what\n"
    "to do and the entry lost, such as\n"
    "protokoll: ./PROTOKOL.TXT: code 6: the log file could not be opened for writing:\n"
    "  Permission denied (13); what to do: make the log writable, or end what holds\n"
    "  it; lost entry: \"Start\"\n"
    "and reading standard input goes on; the same failure again is counted and said\n"
    "once at the end. SIGTERM, SIGINT, SIGHUP and a closed pipe\n"
    "end the reading: every line read is written, the unfinished last one too, and\n"
    "what a pipe already holds; then the program ends by the signal, waiting for no\n"
    "more input.\n"
    "\n"
    "Environment: how each entry's date and time read follows LC_ALL, else LC_TIME,\n"
    "else LANG (12/22/26 and 14:05:09 with C, 22.12.2026 with de_DE.UTF-8), and\n"
    "TZ gives the time zone. Writers with different locales write different date\n"
    "forms into one shared log: run the services that share a log with LC_TIME=C\n"
    "(and LC_ALL unset). On Windows the user's regional settings and the system's\n"
    "time zone decide.\n"
    "\n"
    "Exit status:\n"
    "  0  every entry was written (a line cut at --max-line too)\n"
    "  1  an entry failed or standard input could not be read, or the output of\n"
    "     --help or --version could not be written\n"
    "  2  a usage error\n"
    "Ended by SIGTERM, SIGINT, SIGHUP or a closed pipe, the program ends by that\n"
    "signal (143 in the shell for SIGTERM); on Windows Ctrl+C, Ctrl+Break and the\n"
    "closing of the console end it with 0xC000013A.\n";

namespace {

// Replaces each name from the table wherever it occurs in the pattern. Nothing checks the two
// against each other: a name in the pattern without a row here is printed as it stands, braces
// included, and a row whose name the pattern lacks has no effect. Values are usually not as long
// as their names, so the width of a help line has to be judged after filling, not in the source.
std::string Filled(std::string_view pattern) {
  using protokoll::kDefaultFilename, protokoll::kDefaultSuffix;
  // The braces belong to the names, so no name can match inside another or in ordinary prose, and
  // the rows may stand in any order. The values are strings of their own because most are put
  // together here, while the names only refer to literals. Both arguments of Bounds must have the
  // same type, since it deduces a single one from them.
  const std::pair<std::string_view, std::string> values[] = {
      {"{file_bounds}", Bounds(protokoll::kMinFilename, protokoll::kMaxFilename)},
      {"{default_file}", std::string(kDefaultFilename)},
      {"{count_bounds}", Bounds(protokoll::kMinCount, protokoll::kMaxCount)},
      {"{default_count}", std::to_string(protokoll::kDefaultCount)},
      {"{suffix_bounds}", Bounds(protokoll::kMinSuffix, protokoll::kMaxSuffix)},
      {"{default_suffix}", std::string(kDefaultSuffix)},
      {"{length_bounds}", Bounds(protokoll::kMinLinelength, protokoll::kMaxLinelength)},
      {"{default_length}", std::to_string(protokoll::kDefaultLinelength)},
      {"{default_max_line}", std::to_string(kDefaultMaxLine)},
  };
  // A copy, because the pattern is a read-only constant and the replacements change the length.
  std::string text(pattern);
  // Each row searches the whole text again, including what earlier rows put in, so a value must
  // not contain the name of a later row.
  for (const auto& [name, value] : values) {
    // The search goes on behind the inserted value, not behind the old name, because the text has
    // shifted by the difference. With "1 to 12" for {file_bounds} found at 100, 13 characters give
    // way to 7 and the next search starts at 107. Starting at 100 again would never end if a value
    // contained its own name.
    for (std::size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + value.size())) {
      text.replace(at, name.size(), value);
    }
  }
  return text;
}

}  // namespace

// Every call fills the pattern anew and the caller owns the result. Its bytes are still
// Windows-1252, where the umlaut and the sharp s take one byte each, so it has to be converted
// before it goes to a UTF-8 terminal.
std::string HelpText() {
  return Filled(kHelpPattern);
}

}  // namespace protokoll_cli
