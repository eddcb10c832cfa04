// getopt_long as glibc and MinGW have it. getopt itself says nothing: the two
// word their messages differently, and the program's are GNU's on both.
#ifdef _WIN32
#define _BSD_SOURCE  // MinGW declares optreset only then
#endif
#include "options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "help_text.h"
#include "protokoll/log_file_names.h"
#include "protokoll/protokoll.h"
#include "protokoll/protokoll_limits.h"

namespace protokoll_cli {
namespace {

// The long options without a short one.
enum : int { kVersion = 0x100, kNoTransliterate };

constexpr char kShortOptions[] = ":d:f:c:s:l:m:h";  // ':' first: getopt tells ':' from '?'
// In the order of --help, which is the order an ambiguous abbreviation lists them in.
constexpr option kLongOptions[] = {
    {"directory", required_argument, nullptr, 'd'},
    {"file", required_argument, nullptr, 'f'},
    {"count", required_argument, nullptr, 'c'},
    {"suffix", required_argument, nullptr, 's'},
    {"line-length", required_argument, nullptr, 'l'},
    {"max-line", required_argument, nullptr, 'm'},
    {"no-transliterate", no_argument, nullptr, kNoTransliterate},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

const option* OptionOf(int val) {
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && o.val == val) return &o;
  }
  return nullptr;
}

std::string LongName(const option& o) {
  return std::string("--") + o.name;
}

// getopt keeps its place between calls: without a reset a second command
// line would go on where the first one stopped, in the middle of "-xd" say.
void ResetGetopt() {
#ifdef _WIN32
  optreset = 1;
  optind = 1;
#else
  optind = 0;  // glibc starts over, POSIXLY_CORRECT read again
#endif
  opterr = 0;
}

// getopt gives both an unknown and an ambiguous long option as optopt 0.
std::string UnknownOrAmbiguous(std::string_view argument) {
  if (argument.starts_with("--")) {
    std::string_view name = argument.substr(2);
    name = name.substr(0, name.find('='));
    std::string possibilities;
    int matches = 0;
    for (const option& o : kLongOptions) {
      if (o.name == nullptr || !std::string_view(o.name).starts_with(name)) continue;
      possibilities += " '" + LongName(o) + "'";
      ++matches;
    }
    if (matches > 1) {
      return "option '" + std::string(argument) + "' is ambiguous; possibilities:" + possibilities;
    }
  }
  return "unrecognized option '" + std::string(argument) + "'";
}

// What getopt's '?' or ':' means, in glibc's words. `argument` is the one
// getopt has just passed. A flag given a value comes as '?' from glibc and
// as ':' from MinGW, with the flag in optopt both times.
std::string GetoptError(int result, std::string_view argument) {
  if (optopt == 0) return UnknownOrAmbiguous(argument);
  const option* given = OptionOf(optopt);
  if (given != nullptr && given->has_arg == no_argument) {
    return "option '" + LongName(*given) + "' doesn't allow an argument";
  }
  if (result == ':' && given != nullptr && argument.starts_with("--")) {
    return "option '" + LongName(*given) + "' requires an argument";
  }
  const std::string letter(1, static_cast<char>(optopt));
  if (result == ':') return "option requires an argument -- '" + letter + "'";
  return "invalid option -- '" + letter + "'";
}

// The component decides what its writers replace: a value comes back
// unchanged from a component of its own, or it breaks the rule.
TProtokoll& Probe() {
  static TProtokoll probe(nullptr);
  return probe;
}

bool ParseNumber(std::string_view text, std::int64_t* number) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *number);
  return error == std::errc() && stop == end;
}

// The factor of a unit after a size, as 64K or 1 MiB write it, without
// regard to case: K, KB, KI, KIB 1024 and so on up to E; B 1; 0 for none.
std::uint64_t UnitFactor(std::string_view unit) {
  std::string lower;
  for (const char c : unit) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "b") return 1;
  std::uint64_t factor = 1;
  for (const char prefix : std::string_view("kmgtpe")) {
    factor *= 1024;
    if (lower.empty() || lower[0] != prefix) continue;
    const std::string_view rest = std::string_view(lower).substr(1);
    if (rest.empty() || rest == "b" || rest == "i" || rest == "ib") return factor;
  }
  return 0;
}

// A size as 4096, 64K or 1M (K and M as 1024 and 1048576), or a negative
// number, in `bytes`; false when it is neither, or past what 64 bits hold.
bool ParseSize(std::string_view value, std::int64_t* bytes) {
  if (value.starts_with('-')) return ParseNumber(value, bytes);
  const auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!value.empty() && is_space(value.front())) value.remove_prefix(1);
  while (!value.empty() && is_space(value.back())) value.remove_suffix(1);
  std::size_t digits = 0;
  while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') ++digits;
  std::string_view unit = value.substr(digits);
  while (!unit.empty() && is_space(unit.front())) unit.remove_prefix(1);
  std::int64_t number = 0;
  if (digits == 0 || !ParseNumber(value.substr(0, digits), &number)) return false;
  const std::uint64_t factor = unit.empty() ? 1 : UnitFactor(unit);
  if (factor == 0) return false;
  if (static_cast<std::uint64_t>(number) >
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / factor) {
    return false;
  }
  *bytes = number * static_cast<std::int64_t>(factor);
  return true;
}

std::string NotASize(const std::string& value) {
  return value + " is not a size in bytes (such as 4096, 64K or 1M)";
}

// Each rule takes an option's value into `settings` when it passes, and
// else says the rule it breaks; the option's name goes before it.
std::string CountRule(const std::string& value, Settings& settings) {
  const std::string rule = "the size limit must be from " +
                           Bounds(protokoll::kMinCount, protokoll::kMaxCount) + " bytes, not " +
                           value;
  std::int64_t count = 0;
  if (!ParseSize(value, &count)) return NotASize(value);
  if (count > protokoll::kMaxCount) return rule;
  Probe().SetCount(static_cast<std::int32_t>(count));
  if (Probe().Count() != count) return rule;
  settings.count = static_cast<std::int32_t>(count);
  return "";
}

std::string FilenameRule(const std::string& value, Settings& settings) {
  Probe().SetFilename(value);
  if (Probe().Filename() != value) {
    return "the log file name must have " +
           Bounds(protokoll::kMinFilename, protokoll::kMaxFilename) + " characters, not " +
           std::to_string(value.size());
  }
  settings.filename = value;
  return "";
}

std::string SuffixRule(const std::string& value, Settings& settings) {
  Probe().SetBackupsuffix(value);
  if (Probe().Backupsuffix() != value) {
    return "the backup suffix must have " + Bounds(protokoll::kMinSuffix, protokoll::kMaxSuffix) +
           " characters, not " + std::to_string(value.size());
  }
  settings.suffix = value;
  return "";
}

std::string LineLengthRule(const std::string& value, Settings& settings) {
  const std::string rule = "the line length must be from " +
                           Bounds(protokoll::kMinLinelength, protokoll::kMaxLinelength) +
                           " characters, not " + value;
  std::int64_t length = 0;
  if (!ParseNumber(value, &length)) return value + " is not a number";
  if (length < 0 || length > protokoll::kMaxLinelength) return rule;
  Probe().SetLinelength(static_cast<std::uint8_t>(length));
  if (Probe().Linelength() != length) return rule;
  settings.line_length = static_cast<std::uint8_t>(length);
  return "";
}

// Where the writer's rule for a trailing backslash leaves nothing, Path holds
// ".": "" or "\" would write to the current folder, which they do not name.
std::string DirectoryRule(const std::string& value, Settings& settings) {
  if (protokoll::TrimmedPath(value).empty()) {
    return "the directory must not be empty, nor a backslash alone";
  }
  settings.directory = value;
  return "";
}

// A suffix that gives the backup the log's own name would make every rotation
// fail with code 4: refused before anything is written. The names are
// compared as names, as the file system compares them (Windows without regard
// to case): the files they lead to change while other writers rotate.
std::string BackupNameRule(const Settings& settings) {
  TProtokoll& probe = Probe();
  probe.SetPath(settings.directory);
  probe.SetFilename(settings.filename);
  const std::string log = protokoll::LogFileName(probe.Path(), probe.Filename());
  const std::string backup = protokoll::BackupFileName(log, settings.suffix);
#ifdef _WIN32
  const auto folded = [](unsigned char c) { return std::tolower(c); };
  const bool same = std::ranges::equal(backup, log, {}, folded, folded);
#else
  const bool same = backup == log;
#endif
  if (!same) return "";
  return "--suffix: with " + settings.suffix + " the backup would be the log " + settings.filename +
         " itself; choose another suffix";
}

// The bound of a line cannot be below the line length, which would cut a
// line that fits one entry: checked once both are known.
std::string MaxLineRule(const std::string& value, Settings& settings) {
  std::int64_t bytes = 0;
  if (!ParseSize(value, &bytes)) return "--max-line: " + NotASize(value);
  if (bytes < settings.line_length || bytes > static_cast<std::int64_t>(kLargestMaxLine)) {
    return "--max-line: the bound of a line must be from the line length, " +
           std::to_string(settings.line_length) + ", to " + std::to_string(kLargestMaxLine) +
           " bytes, not " + value;
  }
  settings.max_line = static_cast<std::size_t>(bytes);
  return "";
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  Settings& settings = line.settings;
  // The defaults are the component's own, but for the folder.
  const TProtokoll defaults(nullptr);
  settings.directory = ".";
  settings.filename = defaults.Filename();
  settings.count = defaults.Count();
  settings.suffix = defaults.Backupsuffix();
  settings.line_length = defaults.Linelength();

  // getopt permutes what it is given: the words go to the end.
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(const_cast<char*>(argv[i]));
  arguments.push_back(nullptr);
  ResetGetopt();
  const auto usage_error = [&](std::string what) {
    line.outcome = CommandLine::Outcome::kUsageError;
    line.usage_error = std::move(what);
    return line;
  };
  // Checked once the line length is known: only the last one counts.
  std::string max_line = std::to_string(settings.max_line);
  // As GNU programs have it, the last of a repeated option counts, and the
  // first error ends the reading.
  for (;;) {
    const int given = getopt_long(argc, arguments.data(), kShortOptions, kLongOptions, nullptr);
    if (given == -1) break;
    std::string (*rule)(const std::string&, Settings&) = nullptr;
    switch (given) {
      case 'd':
        rule = DirectoryRule;
        break;
      case 'f':
        rule = FilenameRule;
        break;
      case 'c':
        rule = CountRule;
        break;
      case 's':
        rule = SuffixRule;
        break;
      case 'l':
        rule = LineLengthRule;
        break;
      case 'm':
        max_line = optarg;
        continue;
      case kNoTransliterate:
        settings.transliterate = false;
        continue;
      case 'h':
        line.outcome = CommandLine::Outcome::kHelp;
        return line;
      case kVersion:
        line.outcome = CommandLine::Outcome::kVersion;
        return line;
      default:
        return usage_error(GetoptError(given, arguments[static_cast<std::size_t>(optind) - 1]));
    }
    const std::string broken = rule(optarg, settings);
    if (!broken.empty()) return usage_error(LongName(*OptionOf(given)) + ": " + broken);
  }
  for (int i = optind; i < argc; ++i) settings.words.emplace_back(arguments[i]);

  std::string rule = MaxLineRule(max_line, settings);
  if (rule.empty()) rule = BackupNameRule(settings);
  if (!rule.empty()) return usage_error(std::move(rule));
  return line;
}

}  // namespace protokoll_cli
