#include "entry_writer.h"

#include <span>

#include "failure_messages.h"
#include "protokoll/log_file_names.h"
#include "protokoll/rtl/exceptions.h"
#include "protokoll/rtl/file_system.h"
#include "system.h"

namespace protokoll_cli {

EntryWriter::EntryWriter(const Settings& settings) {
  log_.SetPath(settings.directory);
  log_.SetFilename(settings.filename);
  log_.SetCount(settings.count);
  log_.SetBackupsuffix(settings.suffix);
  log_.SetLinelength(settings.line_length);
  log_.SetOnError([this](std::int32_t code) { reported_ = code; });
  log_.SetEnabled(true);
  shown_log_name_ = rtl::SystemFileName(protokoll::LogFileName(log_.Path(), log_.Filename()));
}

bool EntryWriter::Write(std::string_view text) {
  reported_ = -1;
  try {
    log_.SetText(text);
  } catch (const rtl::EInOutError& error) {
    WriteToStandardError(FailureLine(shown_log_name_, InOutErrorText(error.ErrorCode())));
    return false;
  }
  if (reported_ < 0) return true;
  WriteToStandardError(FailureLine(shown_log_name_, CodeText(reported_)));
  return false;
}

bool EntryWriter::WriteAll(const std::vector<std::string>& texts) {
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  bool written = true;
  for (std::size_t i = 0; i < views.size();) {
    std::size_t taken = 0;
    try {
      taken = log_.AppendTexts(std::span(views).subspan(i));
    } catch (const rtl::EInOutError&) {
      // None of them went in: the next is written alone, and says why.
    }
    if (taken > 0) {
      i += taken;
    } else {
      written = Write(views[i++]) && written;
    }
  }
  return written;
}

}  // namespace protokoll_cli
