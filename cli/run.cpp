#include "run.h"

#include <string>
#include <string_view>
#include <vector>

#include "entry_texts.h"
#include "entry_writer.h"
#include "failure_messages.h"
#include "help_text.h"
#include "line_assembler.h"
#include "options.h"
#include "system.h"

namespace protokoll_cli {
namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Writes a Windows-1252 text as its entries, all of them: a stop request
// waits for the end of the reading; false when any failed.
bool WriteEntries(EntryWriter& writer, std::string_view ansi) {
  bool written = true;
  const EntryTexts texts(ansi, writer.LineLength());
  for (std::size_t i = 0; i < texts.Count(); ++i) written = writer.Write(texts[i]) && written;
  return written;
}

Letters LettersOf(const Settings& settings) {
  return settings.transliterate ? Letters::kNearestAscii : Letters::kAsTheWindow;
}

int WriteWords(EntryWriter& writer, const Settings& settings) {
  std::string text;
  for (const std::string& word : settings.words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return WriteEntries(writer, AnsiFromArgument(text, LettersOf(settings))) ? kWritten : kFailed;
}

// Every line read is written, and at a stop the unfinished last one and what
// a pipe already holds too; then no more is read. A cut line is said on
// standard error and counts as written: the bound is the user's.
// The entries of every line of a read go out together: a producer that is
// ahead gets its waiting lines written with one open, one write and one
// close, a slow one its line at once.
int WriteLinesOfInput(EntryWriter& writer, StopRequests& stop, const Settings& settings) {
  const std::size_t max_line = settings.max_line;
  const Letters letters = LettersOf(settings);
  bool written = true;
  // The entries of a read one after another in `texts`, each up to its end:
  // no allocation of its own for each.
  std::string texts;
  std::vector<std::size_t> ends;
  std::vector<std::string_view> entries;
  const LineSink sink = [&](const Line& line) {
    if (line.cut) {
      WriteToStandardError(FailureLine("line " + std::to_string(line.number),
                                       "cut after " + std::to_string(max_line) + " bytes"));
    }
    const bool ascii = IsAscii(line.text);
    const std::string converted = ascii ? std::string() : AnsiFromInput(line.text, letters);
    const std::string_view ansi = ascii ? std::string_view(line.text) : converted;
    if (IsBlank(ansi)) return;
    const EntryTexts pieces(ansi, writer.LineLength());
    for (std::size_t i = 0; i < pieces.Count(); ++i) {
      texts += pieces[i];
      ends.push_back(texts.size());
    }
  };
  const auto write_entries = [&] {
    std::size_t start = 0;
    for (const std::size_t end : ends) {
      entries.emplace_back(texts.data() + start, end - start);
      start = end;
    }
    written = writer.WriteAll(entries) && written;
    texts.clear();
    ends.clear();
    entries.clear();
  };
  LineAssembler lines(max_line);
  std::string chunk;
  for (;;) {
    switch (ReadStandardInput(stop, chunk)) {
      case InputState::kData:
        lines.Feed(chunk, sink);  // a stop request shows at the next read
        write_entries();
        continue;
      case InputState::kEnd:
        break;
      case InputState::kStopped:
        TakeWhatInputHolds(chunk);
        lines.Feed(chunk, sink);
        break;
      case InputState::kFailed:
        written = false;
        break;
    }
    lines.Finish(sink);
    write_entries();
    return written ? kWritten : kFailed;
  }
}

int UsageError(std::string_view what) {
  std::string text(kProgramName);
  text += ": ";
  text += what;
  text += "\nTry 'protokoll --help' for more information.\n";
  WriteToStandardError(text);
  return kUsage;
}

// As coreutils end when their --help cannot be written (>/dev/full): with
// status 1 and the system's reason.
int WriteOutput(std::string_view text) {
  if (WriteToStandardOutput(text)) return kWritten;
  const std::string reason = LastWriteFailure();
  WriteToStandardError(std::string(kProgramName) + ": write error: " + reason + "\n");
  return kFailed;
}

}  // namespace

int Run(int argc, const char* const* argv) {
  CommandLine line = ReadCommandLine(argc, argv);
  // The component hands its names to the system as they are.
  for (std::string* name :
       {&line.settings.directory, &line.settings.filename, &line.settings.suffix}) {
    *name = SystemNameFromArgument(*name);
  }
  switch (line.outcome) {
    case CommandLine::Outcome::kHelp:
      return WriteOutput(SystemTextFromAnsi(HelpText()));
    case CommandLine::Outcome::kVersion:
      return WriteOutput("protokoll " PROTOKOLL_VERSION
                         "\nCopyright (c) 2026 The TProtokoll developers"
                         "\nLicense MIT: <https://opensource.org/license/mit>.\n");
    case CommandLine::Outcome::kUsageError:
      return UsageError(line.usage_error);
    case CommandLine::Outcome::kRun:
      break;
  }
  StopRequests stop;
  EntryWriter writer(line.settings);
  const int status = line.settings.FromStandardInput()
                         ? WriteLinesOfInput(writer, stop, line.settings)
                         : WriteWords(writer, line.settings);
  writer.ReportRepeats();
  stop.HonourPending();
  return status;
}

}  // namespace protokoll_cli
