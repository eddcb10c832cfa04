#include "run.h"

#include <string>
#include <string_view>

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

// Writes a Windows-1252 text as its entries until a stop request comes; false
// when any failed.
bool WriteEntries(EntryWriter& writer, StopRequests& stop, std::string_view ansi) {
  bool written = true;
  const EntryTexts texts(ansi, writer.LineLength());
  for (std::size_t i = 0; i < texts.Count() && !stop.Pending(); ++i) {
    stop.BeginEntry();
    written = writer.Write(texts[i]) && written;
    stop.EndEntry();
  }
  return written;
}

int WriteWords(EntryWriter& writer, StopRequests& stop, const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return WriteEntries(writer, stop, AnsiFromArgument(text)) ? kWritten : kFailed;
}

int WriteLinesOfInput(EntryWriter& writer, StopRequests& stop) {
  bool written = true;
  const LineSink sink = [&](std::string_view line) {
    if (IsBlank(line)) return !stop.Pending();
    const bool ok = IsAscii(line) ? WriteEntries(writer, stop, line)
                                  : WriteEntries(writer, stop, AnsiFromInput(line));
    written = ok && written;
    return !stop.Pending();
  };
  LineAssembler lines;
  std::string chunk;
  for (;;) {
    switch (ReadStandardInput(stop, chunk)) {
      case InputState::kData:
        lines.Feed(chunk, sink);  // a stop request shows at the next read
        break;
      case InputState::kEnd:
        lines.Finish(sink);
        return written ? kWritten : kFailed;
      case InputState::kStopped:
        return written ? kWritten : kFailed;
      case InputState::kFailed:
        return kFailed;
    }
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

}  // namespace

int Run(int argc, const char* const* argv) {
  const CommandLine line = ReadCommandLine(argc, argv);
  switch (line.outcome) {
    case CommandLine::Outcome::kHelp:
      WriteToStandardOutput(SystemTextFromAnsi(kHelpText));
      return kWritten;
    case CommandLine::Outcome::kVersion:
      WriteToStandardOutput("protokoll " PROTOKOLL_VERSION "\n");
      return kWritten;
    case CommandLine::Outcome::kUsageError:
      return UsageError(line.usage_error);
    case CommandLine::Outcome::kRun:
      break;
  }
  StopRequests stop;
  EntryWriter writer(line.settings);
  const int status = line.settings.FromStandardInput()
                         ? WriteLinesOfInput(writer, stop)
                         : WriteWords(writer, stop, line.settings.words);
  stop.HonourPending();
  return status;
}

}  // namespace protokoll_cli
