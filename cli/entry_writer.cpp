/*
 * Passes entries to the log and turns every failure that Write meets into a line on standard error
 * or a count. A failure arrives either as a code, which the OnError callback leaves in reported_,
 * or as an EInOutError; Write sends both to Fail, which prints a new failure and counts a known
 * one in failures_. WriteAll hands over batches and falls back to Write for an entry that no batch
 * took, and ReportRepeats prints the counts and clears them.
 */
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
  // The callback holds `this`, so the writer has to stay at its address while log_ may call it.
  log_.SetOnError([this](std::int32_t code) { reported_ = code; });
  log_.SetEnabled(true);
  system_log_name_ = rtl::SystemFileName(protokoll::LogFileName(log_.Path(), log_.Filename()));
  shown_log_name_ = system_log_name_;
}

bool EntryWriter::Write(std::string_view text) {
  // A code left from an earlier entry would fail this one; -1 stands for none, since 0 is a code
  // too.
  reported_ = -1;
  try {
    log_.SetText(text);
  } catch (const rtl::EInOutError& error) {
    return Fail(text, -1, error.ErrorCode());
  }
  if (reported_ < 0) return true;
  return Fail(text, reported_, 0);
}

bool EntryWriter::Fail(std::string_view text, std::int32_t code, int io_result) {
  const Reason reason = FindReason(system_log_name_, io_result);
  std::string what = code >= 0 ? CodeText(code) : InOutErrorText(io_result, reason);
  what += ReasonText(reason);
  what += WhatToDo(code, reason);
  // Compared without the lost entry, so that different entries failing alike count as one failure.
  for (Failure& failure : failures_) {
    if (failure.what == what) {
      ++failure.more;
      return false;
    }
  }
  std::string label = code >= 0               ? "code " + std::to_string(code)
                      : reason.system.empty() ? "I/O error " + std::to_string(io_result)
                                              : std::string();
  if (!reason.system.empty()) label += (label.empty() ? "" : ": ") + reason.system;
  WriteToStandardError(FailureLine(shown_log_name_, what + LostEntryText(text)));
  failures_.push_back({std::move(what), std::move(label)});
  return false;
}

void EntryWriter::ReportRepeats() {
  for (const Failure& failure : failures_) {
    if (failure.more == 0) continue;
    WriteToStandardError(
        FailureLine(shown_log_name_, Grouped(failure.more) +
                                         (failure.more == 1 ? " more entry" : " more entries") +
                                         " failed the same way: " + failure.label));
  }
  failures_.clear();
}

bool EntryWriter::WriteAll(std::span<const std::string_view> views) {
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
      // Write stands before the &&, so it still runs after an earlier entry has failed.
      written = Write(views[i++]) && written;
    }
  }
  return written;
}

}  // namespace protokoll_cli
