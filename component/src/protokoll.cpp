#include "protokoll/protokoll.h"

#include <algorithm>
#include <optional>
#include <string>

#include "clock_texts.h"
#include "protokoll/entry_text.h"
#include "protokoll/log_file_names.h"
#include "protokoll/protokoll_limits.h"
#include "protokoll/rtl/clock.h"
#include "protokoll/rtl/exceptions.h"
#include "protokoll/rtl/file_io.h"
#include "protokoll/rtl/format_settings.h"
#include "protokoll/rtl/version.h"

namespace {

using protokoll::kDefaultFilename;
using protokoll::kDefaultSuffix;

constexpr std::string_view kCreatedEntry = "Protokolldatei erstellt";
constexpr std::string_view kRotatedEntry = "Protokolldatei erstellt und alte umbenannt";

// The four header lines after the credit line.
constexpr std::string_view kHeader[] = {
    "--------------------------------------------------------------------------------",
    " ",
    " Datum    | Uhrzeit  | Event",
    "----------|----------|----------------------------------------------------------",
};

// The date and time texts of the clock's readings, made once per day and second.
protokoll::ClockTexts& Texts() {
  thread_local protokoll::ClockTexts texts;
  return texts;
}

// One entry line: " 22.12.26 | 01:27:18 | text". The date and the time each
// take a reading of the clock of their own, the date first.
[[nodiscard]] int WriteEntryLine(rtl::TextFile& file, std::string_view text) {
  const std::string_view date = Texts().Date(rtl::CurrentClock().Now());
  const std::string_view time = Texts().Time(rtl::CurrentClock().Now());
  return file.WriteLine({" ", date, " | ", time, " | ", text});
}

// The same line with its CR LF, at the end of `lines`.
void AppendEntryLine(std::string& lines, std::string_view text) {
  const std::string_view date = Texts().Date(rtl::CurrentClock().Now());
  lines.append(" ").append(date).append(" | ");
  const std::string_view time = Texts().Time(rtl::CurrentClock().Now());
  lines.append(time).append(" | ").append(text).append("\r\n");
}

// What a step of an entry came to: written (no code), or a code to report.
// `busy`: the step found another writer between two of its steps
// (docs/writers.md), so the entry is decided anew; the code stands only when
// that keeps happening.
struct Outcome {
  std::optional<std::int32_t> code;
  bool busy = false;
};
constexpr Outcome kWritten{};

// How often an entry is decided, at most. Writers of this component mostly
// need two: after another writer's rotation or new log, the log found takes
// the entry. A writer that the system stops between two steps may find the
// next rotation in progress too, so it has a few more; only a third party
// that keeps deleting and creating the log makes the last code stand.
constexpr int kDecisions = 16;

// How the steps are taken: the first time, where a full log is rotated under
// its own lock; or after another writer was found at work, where the log that
// it rotated or started a moment ago takes the entry whatever its size, so
// that no writer chases the rotations of the others.
enum class Way { kFirst, kAfterAnotherWriter };

// What an entry needs of the component's properties, and when its waiting
// for other writers ends.
struct Entry {
  const std::string& log_name;
  std::string_view text;
  std::int32_t count;
  const std::string& backupsuffix;
  rtl::Deadline deadline;
};

// The entry line, then the close. A file that lost its name meanwhile
// (rotated away and deleted by writers that did not wait for this one) took
// the line into no file.
Outcome AppendTo(rtl::TextFile& file, std::string_view text) {
  rtl::RaiseIfFailed(WriteEntryLine(file, text));
  const bool named = file.HasName();
  rtl::RaiseIfFailed(file.Close());
  return named ? kWritten : Outcome{TProtokoll::kAppendFailed, /*busy=*/true};
}

// Code 1 for a file that could not be created or named; busy when the name
// was another writer's by then.
Outcome CreateFailed(int result) {
  return {TProtokoll::kCreateFailed, result == rtl::kFileExists};
}

// A fresh log file: the header, the fixed entry and the entry, in one write,
// then its name, then the close. The file gets its name only once its lines
// are in it, so no other writer ever sees a log without its header or takes
// the entry's line away, and a log that this call fails to fill goes again
// with the exception. Code 1 when the file cannot be created; busy when
// another writer took its name meanwhile. With `former`, the full log's lock,
// the new log takes the former one's owners and rights.
Outcome StartLogFile(const Entry& entry, std::string_view fixed_entry,
                     const rtl::FileLock* former = nullptr) {
  rtl::TextFile file;
  if (const int created = file.Create(entry.log_name, former)) return CreateFailed(created);
  rtl::RaiseIfFailed(file.WriteLine(TProtokoll::kCreditLine));
  for (const std::string_view line : kHeader) rtl::RaiseIfFailed(file.WriteLine(line));
  rtl::RaiseIfFailed(WriteEntryLine(file, fixed_entry));
  rtl::RaiseIfFailed(WriteEntryLine(file, entry.text));
  rtl::RaiseIfFailed(file.Flush());
  if (const int named = file.Publish(entry.log_name)) return CreateFailed(named);
  rtl::RaiseIfFailed(file.Close());
  return kWritten;
}

// The full log becomes the backup and a fresh log is started, under the
// full log's lock, whose holder looks at each name once.
Outcome Rotate(const Entry& entry, rtl::FileLock& lock) {
  // A suffix that gives the log file's own name would delete the log.
  const std::string backup_name = protokoll::BackupFileName(entry.log_name, entry.backupsuffix);
  if (lock.SameFileName(backup_name, entry.log_name)) return {TProtokoll::kRenameFailed};
  if (lock.FileExists(backup_name)) {
    // A backup that went meanwhile needs no deleting.
    const int erased = lock.EraseFile(backup_name, entry.deadline);
    if (erased != 0 && erased != rtl::kFileNotFound) return {TProtokoll::kDeleteFailed};
  }
  if (lock.RenameFile(entry.log_name, backup_name, entry.deadline) != 0) {
    return {TProtokoll::kRenameFailed};
  }
  return StartLogFile(entry, kRotatedEntry, &lock);
}

// Create, append or rotate, by what lies on disk now. The open for appending
// is the existence test and the measuring open in one: the log is opened
// once, and only a failed open asks whether the log exists.
Outcome Decide(const Entry& entry, Way way) {
  rtl::TextFile file;
  const int opened = file.Append(entry.log_name, entry.deadline);
  if (!file.IsOpen()) {
    if (!rtl::FileExists(entry.log_name)) return StartLogFile(entry, kCreatedEntry);
    // Missing at the open and there again now: another writer's rotation.
    return {TProtokoll::kOpenFailed, opened == rtl::kFileNotFound};
  }
  if (opened != 0) return {TProtokoll::kSizeFailed};
  if (file.Size() < entry.count || way == Way::kAfterAnotherWriter) {
    return AppendTo(file, entry.text);
  }
  // Full: rotated under its own lock, its name still leading to it, so that
  // no other writer rotates it meanwhile.
  rtl::FileLock lock;
  if (const int locked = lock.Acquire(file, entry.log_name, entry.deadline)) {
    rtl::RaiseIfFailed(file.Close());
    // Another writer rotated it while this one waited.
    return {TProtokoll::kOpenFailed, locked == rtl::kFileNotFound};
  }
  // The lock holds the full log open from now on, through its rename.
  return Rotate(entry, lock);
}

}  // namespace

TProtokoll::TProtokoll(classes::TComponent* owner) : TComponent(owner) {
  // Every default goes through its property's writer, as an assigned value
  // does, in the order in which a stored description assigns them, so that a
  // new component and one read from a description hold values of one rule.
  // Backup is stored and never read: every full log becomes the backup.
  SetBackup(true);
  SetBackupsuffix(std::string(kDefaultSuffix));
  SetEnabled(false);
  SetFilename(std::string(kDefaultFilename));
  // Count passes its floor on the way to its default: callers see only 32000,
  // and the first step leaves nothing behind, SetCount not being virtual.
  SetCount(protokoll::kMinCount);
  SetCount(protokoll::kDefaultCount);
  SetLinelength(protokoll::kDefaultLinelength);
  SetPath("C:");
  // Text through its writer too: logging is off and no handler is set yet, so
  // it writes nothing and reports nothing, and callers rely on a new
  // component having touched no file and read no clock.
  SetText("");
}

void TProtokoll::SetBackupsuffix(std::string value) {
  if (value.size() > protokoll::kMaxSuffix) value = kDefaultSuffix;
  if (value.empty()) value = kDefaultSuffix;
  backupsuffix_ = std::move(value);
}

void TProtokoll::SetFilename(std::string value) {
  if (value.empty()) value = kDefaultFilename;
  // The limit holds where the system reports a major version below 95, which
  // every system does.
  if ((rtl::GetVersion() & 0xFF) < 95 && value.size() > protokoll::kMaxFilename) {
    value = kDefaultFilename;
  }
  filename_ = std::move(value);
  log_name_ = protokoll::LogFileName(path_, filename_);
}

void TProtokoll::SetCount(std::int32_t value) {
  count_ = std::max(value, protokoll::kMinCount);
}

void TProtokoll::SetLinelength(std::uint8_t value) {
  linelength_ = std::max(value, protokoll::kMinLinelength);
  if (text_.size() > linelength_) text_.resize(linelength_);
}

void TProtokoll::SetPath(std::string value) {
  value.resize(protokoll::TrimmedPath(value).size());
  if (value.empty()) value.push_back('.');
  path_ = std::move(value);
  log_name_ = protokoll::LogFileName(path_, filename_);
}

void TProtokoll::KeepText(std::string_view value, std::string& kept) const {
  // Most texts keep every character: then the text is its first Linelength
  // characters, taken over without a copy of its own (assign copes with
  // `value` being Text() itself).
  const std::string_view head = value.substr(0, linelength_);
  if (std::all_of(head.begin(), head.end(), protokoll::IsKeptInEntry)) {
    kept.assign(head);
    return;
  }
  std::string filtered;
  filtered.reserve(head.size());
  for (const char c : value) {
    if (filtered.size() == linelength_) break;
    if (protokoll::IsKeptInEntry(c)) filtered += c;
  }
  kept = std::move(filtered);
}

void TProtokoll::SetText(std::string_view value) {
  KeepText(value, text_);
  WriteEntry();
}

std::size_t TProtokoll::AppendTexts(std::span<const std::string_view> texts) {
  if (!enabled_ || texts.empty()) return 0;
  rtl::TextFile file;
  if (file.Append(log_name_, rtl::EntryDeadline()) != 0) return 0;
  // Each text measured against Count as if written alone: the one that takes
  // the log to Count is the last that goes in.
  std::int64_t size = file.Size();
  std::string lines;
  std::string kept;
  std::size_t taken = 0;
  while (taken < texts.size() && size < count_) {
    KeepText(texts[taken], kept);
    if (kept.empty()) break;
    const std::size_t before = lines.size();
    AppendEntryLine(lines, kept);
    size += static_cast<std::int64_t>(lines.size() - before);
    ++taken;
  }
  if (taken == 0) return 0;
  rtl::RaiseIfFailed(file.WriteLines(lines));
  // Rotated away and deleted meanwhile: the lines reached no file, and are
  // written again one by one.
  const bool named = file.HasName();
  rtl::RaiseIfFailed(file.Close());
  if (!named) return 0;
  text_ = std::move(kept);
  return taken;
}

void TProtokoll::Report(std::int32_t code) const {
  // The handler may replace OnError or destroy this component: it runs from a
  // copy of its own, and nothing touches the component after it.
  if (!on_error_) return;
  const TNotifyErrorEvent handler = on_error_;
  handler(code);
}

void TProtokoll::WriteEntry() {
  if (!enabled_ || text_.empty()) return Report(kNotLogging);
  const Entry entry{log_name_, text_, count_, backupsuffix_, rtl::EntryDeadline()};
  Outcome outcome = Decide(entry, Way::kFirst);
  for (int decision = 1; outcome.busy && decision < kDecisions; ++decision) {
    outcome = Decide(entry, Way::kAfterAnotherWriter);
  }
  // Every file is closed and every lock released by now.
  if (outcome.code) Report(*outcome.code);
}
