#include "help_text.h"

namespace protokoll_cli {

// Windows-1252: \xF6 is o-umlaut, \xDF sharp s. Kept in step with protokoll.1.
const std::string_view kHelpText =
    "Usage: protokoll [OPTION]... [TEXT]...\n"
    "Write a time-stamped entry into a log file that several programs may share: the\n"
    "TEXT words joined by single spaces, or, without TEXT or with TEXT \"-\", one\n"
    "entry for every line of standard input, written as soon as the line has arrived.\n"
    "\n"
    "  -d, --directory=DIR    the log file's folder (default: the current one)\n"
    "  -f, --file=NAME        the log file's name, 1 to 12 characters\n"
    "                           (default: PROTOKOL.TXT)\n"
    "  -c, --count=SIZE       the size in bytes at which the log becomes the backup\n"
    "                           and a new log is started, 1024 to 2147483647; K and M\n"
    "                           stand for 1024 and 1048576 bytes (default: 32000)\n"
    "  -s, --suffix=SUFFIX    1 to 3 characters that take the place of the last three\n"
    "                           of the log file's name to name the backup\n"
    "                           (default: BAK)\n"
    "  -l, --line-length=N    the most characters of an entry, 20 to 255\n"
    "                           (default: 57)\n"
    "  -h, --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "A line of standard input ends with LF or CR LF; the last one needs no end, and\n"
    "an empty line, or one of spaces and tabs only, makes no entry. A text longer\n"
    "than the line length is not cut: it is written as several entries of that\n"
    "length, in order. Texts are converted to Windows-1252 (from UTF-8 on Linux,\n"
    "from the console's code page on Windows), and the log keeps only the\n"
    "characters from 0x20 to 0x80: \"Gr\xF6\xDF"
    "e\" becomes \"Gre\".\n"
    "\n"
    "Every entry that fails prints one line on standard error, such as\n"
    "protokoll: ./PROTOKOL.TXT: code 5: the log file could not be opened for appending\n"
    "and reading standard input goes on. SIGTERM, SIGINT, SIGHUP and a closed pipe\n"
    "end the program between two entries.\n"
    "\n"
    "Exit status: 0 when every entry was written, 1 when any entry failed, 2 for a\n"
    "usage error.\n";

}  // namespace protokoll_cli
