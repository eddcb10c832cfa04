#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "protokoll/log_file_names.h"
#include "protokoll/protokoll.h"

namespace protokoll_cli {
namespace {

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

// A function that checks, and may rewrite, an option's value: "" when it
// passes, else the rule it breaks. CLI11 puts the option's name before it.
CLI::Validator Rule(std::function<std::string(std::string&)> check) {
  return CLI::Validator(std::move(check), "", "rule");
}

// A size as 4096, 64K or 1M (K and M as 1024 and 1048576), or a negative
// number, in `bytes`; false when it is neither.
bool ParseSize(const std::string& value, std::int64_t* bytes) {
  if (value.starts_with('-')) return ParseNumber(value, bytes);
  std::string number = value;
  try {
    CLI::AsSizeValue(/*kb_is_1000=*/false)(number);
  } catch (const CLI::ValidationError&) {
    return false;
  }
  return ParseNumber(number, bytes);
}

std::string NotASize(const std::string& value) {
  return value + " is not a size in bytes (such as 4096, 64K or 1M)";
}

std::string CountRule(std::string& value) {
  const std::string rule = "the size limit must be from 1024 to 2147483647 bytes, not " + value;
  std::int64_t count = 0;
  if (!ParseSize(value, &count)) return NotASize(value);
  if (count > std::numeric_limits<std::int32_t>::max()) return rule;
  Probe().SetCount(static_cast<std::int32_t>(count));
  if (Probe().Count() != count) return rule;
  value = std::to_string(count);
  return "";
}

std::string FilenameRule(std::string& value) {
  Probe().SetFilename(value);
  if (Probe().Filename() == value) return "";
  return "the log file name must have 1 to 12 characters, not " + std::to_string(value.size());
}

std::string SuffixRule(std::string& value) {
  Probe().SetBackupsuffix(value);
  if (Probe().Backupsuffix() == value) return "";
  return "the backup suffix must have 1 to 3 characters, not " + std::to_string(value.size());
}

std::string LineLengthRule(std::string& value) {
  const std::string rule = "the line length must be from 20 to 255 characters, not " + value;
  std::int64_t length = 0;
  if (!ParseNumber(value, &length)) return value + " is not a number";
  if (length < 0 || length > 255) return rule;
  Probe().SetLinelength(static_cast<std::uint8_t>(length));
  return Probe().Linelength() == length ? "" : rule;
}

// The writer drops one trailing backslash, which keeps the folder ("C:\" and
// "C:" both give C:\PROTOKOL.TXT), and makes an empty path ".": "" or "\"
// would write to the current folder, which they do not name.
std::string DirectoryRule(std::string& value) {
  std::string_view kept = value;
  if (kept.ends_with('\\')) kept.remove_suffix(1);
  if (!kept.empty()) return "";
  return "the directory must not be empty, nor a backslash alone";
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

  CLI::App app("", "protokoll");
  app.set_help_flag("-h,--help");
  app.set_version_flag("--version", "protokoll " PROTOKOLL_VERSION);
  // As GNU tools have it, the last of a repeated option counts.
  const auto last = CLI::MultiOptionPolicy::TakeLast;
  app.add_option("-d,--directory", settings.directory)
      ->check(Rule(DirectoryRule))
      ->multi_option_policy(last);
  app.add_option("-f,--file", settings.filename)
      ->check(Rule(FilenameRule))
      ->multi_option_policy(last);
  int count = settings.count;
  app.add_option("-c,--count", count)->transform(Rule(CountRule))->multi_option_policy(last);
  app.add_option("-s,--suffix", settings.suffix)
      ->check(Rule(SuffixRule))
      ->multi_option_policy(last);
  int line_length = settings.line_length;
  app.add_option("-l,--line-length", line_length)
      ->transform(Rule(LineLengthRule))
      ->multi_option_policy(last);
  std::string max_line = std::to_string(settings.max_line);
  app.add_option("-m,--max-line", max_line)->multi_option_policy(last);
  app.add_option("TEXT", settings.words);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    line.outcome = CommandLine::Outcome::kHelp;
  } catch (const CLI::CallForVersion&) {
    line.outcome = CommandLine::Outcome::kVersion;
  } catch (const CLI::ParseError& error) {
    line.outcome = CommandLine::Outcome::kUsageError;
    line.usage_error = error.what();
  }
  settings.count = count;
  settings.line_length = static_cast<std::uint8_t>(line_length);
  if (line.outcome == CommandLine::Outcome::kRun) {
    std::string rule = MaxLineRule(max_line, settings);
    if (rule.empty()) rule = BackupNameRule(settings);
    if (!rule.empty()) {
      line.outcome = CommandLine::Outcome::kUsageError;
      line.usage_error = std::move(rule);
    }
  }
  return line;
}

}  // namespace protokoll_cli
