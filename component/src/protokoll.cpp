#include "protokoll/protokoll.h"

#include <algorithm>
#include <optional>
#include <string>

#include "protokoll/entry_text.h"
#include "protokoll/log_file_names.h"
#include "protokoll/rtl/clock.h"
#include "protokoll/rtl/exceptions.h"
#include "protokoll/rtl/file_io.h"
#include "protokoll/rtl/format_settings.h"
#include "protokoll/rtl/version.h"

namespace {

constexpr std::string_view kDefaultSuffix = "BAK";
constexpr std::string_view kDefaultFilename = "PROTOKOL.TXT";
constexpr std::size_t kMaxFilename = 12;
constexpr std::int32_t kMinCount = 1024;
constexpr std::uint8_t kMinLinelength = 20;

constexpr std::string_view kCreatedEntry = "Protokolldatei erstellt";
constexpr std::string_view kRotatedEntry = "Protokolldatei erstellt und alte umbenannt";

// The four header lines after the credit line.
constexpr std::string_view kHeader[] = {
    "--------------------------------------------------------------------------------",
    " ",
    " Datum    | Uhrzeit  | Event",
    "----------|----------|----------------------------------------------------------",
};

// One entry line: " 22.12.26 | 01:27:18 | text". The date and the time each
// take a reading of the clock of their own, the date first.
void WriteEntryLine(rtl::TextFile& file, std::string_view text) {
  const rtl::FormatSettings& settings = rtl::CurrentFormatSettings();
  const std::string date = rtl::DateText(rtl::CurrentClock().Now(), settings);
  const std::string time = rtl::TimeText(rtl::CurrentClock().Now(), settings);
  file.WriteLine({" ", date, " | ", time, " | ", text});
  rtl::InOutCheck();
}

// What a step of an entry came to: written (no code), or a code to report.
// `busy`: the step found another writer between two of its steps
// (docs/writers.md), so the entry is decided anew under the log's lock; the
// code stands only when that keeps happening under the lock too.
struct Outcome {
  std::optional<std::int32_t> code;
  bool busy = false;
};
constexpr Outcome kWritten{};

// How often an entry is decided anew under the lock, at most. Under the lock
// no writer renames the log, so two decisions always suffice for writers of
// this component: one that finds the name taken by a writer that started the
// log meanwhile, and one that appends to it.
constexpr int kLockedDecisions = 3;

// How the steps are taken: without the lock, where a full log makes the entry
// go the locked way and an append checks that its file kept its name; or
// under the lock, where a log that another writer started a moment ago takes
// the entry whatever its size, so that no entry is decided a third time.
enum class Way { kWithoutLock, kUnderLock, kUnderLockToFreshLog };

// What an entry needs of the component's properties.
struct Entry {
  const std::string& log_name;
  std::string_view text;
  std::int32_t count;
  const std::string& backupsuffix;
};

// The entry line, then the close. Without the lock, a file that lost its name
// meanwhile (rotated away and deleted) took the line into no file.
Outcome AppendTo(rtl::TextFile& file, std::string_view text, std::int32_t code, Way way) {
  WriteEntryLine(file, text);
  const bool named = way != Way::kWithoutLock || file.HasName();
  file.Close();
  rtl::InOutCheck();
  return named ? kWritten : Outcome{code, /*busy=*/true};
}

// A fresh log file: the header, the fixed entry, the entry, then the close.
// The file gets its name only once the header and the fixed entry are in it,
// so no other writer ever sees a log without its header, and a log that this
// call fails to fill goes again with the exception. Code 1 when the file
// cannot be created; busy when another writer took its name meanwhile.
Outcome StartLogFile(const Entry& entry, std::string_view fixed_entry, Way way) {
  rtl::TextFile file;
  file.Create(entry.log_name);
  if (const int result = rtl::IOResult(); result != 0) {
    return {TProtokoll::kCreateFailed, result == rtl::kFileExists};
  }
  file.WriteLine(TProtokoll::kCreditLine);
  rtl::InOutCheck();
  for (const std::string_view line : kHeader) {
    file.WriteLine(line);
    rtl::InOutCheck();
  }
  WriteEntryLine(file, fixed_entry);
  file.Publish(entry.log_name);
  if (const int result = rtl::IOResult(); result != 0) {
    return {TProtokoll::kCreateFailed, result == rtl::kFileExists};
  }
  return AppendTo(file, entry.text, TProtokoll::kCreateFailed, way);
}

// The full log becomes the backup and a fresh log is started; under the lock.
Outcome Rotate(const Entry& entry) {
  // A suffix that gives the log file's own name would delete the log.
  const std::string backup_name = protokoll::BackupFileName(entry.log_name, entry.backupsuffix);
  if (rtl::SameFileName(backup_name, entry.log_name)) return {TProtokoll::kRenameFailed};
  if (rtl::FileExists(backup_name)) {
    rtl::EraseFile(backup_name);
    // A backup that went meanwhile needs no deleting.
    if (const int result = rtl::IOResult(); result != 0 && result != rtl::kFileNotFound) {
      return {TProtokoll::kDeleteFailed};
    }
  }
  rtl::RenameFile(entry.log_name, backup_name);
  if (rtl::IOResult() != 0) return {TProtokoll::kRenameFailed};
  return StartLogFile(entry, kRotatedEntry, Way::kUnderLock);
}

// Create, append or rotate, by what lies on disk now. The open for appending
// is the existence test and the measuring open in one: the log is opened
// once, and only a failed open asks whether the log exists.
Outcome Decide(const Entry& entry, Way way) {
  rtl::TextFile file;
  file.Append(entry.log_name);
  const int result = rtl::IOResult();
  if (!file.IsOpen()) {
    if (!rtl::FileExists(entry.log_name)) return StartLogFile(entry, kCreatedEntry, way);
    // Missing at the open and there again now: another writer's rotation.
    return {TProtokoll::kOpenFailed, result == rtl::kFileNotFound};
  }
  if (result != 0) return {TProtokoll::kSizeFailed};
  if (file.Size() < entry.count || way == Way::kUnderLockToFreshLog) {
    return AppendTo(file, entry.text, TProtokoll::kAppendFailed, way);
  }
  // Full: released before the rotation, which renames it.
  file.Close();
  rtl::InOutCheck();
  if (way == Way::kWithoutLock) return {TProtokoll::kOpenFailed, /*busy=*/true};
  return Rotate(entry);
}

// The entry decided and written under the log's lock, where no other writer
// renames the log: it always ends within kLockedDecisions.
Outcome WriteUnderLock(const Entry& entry) {
  rtl::FileLock lock;
  lock.Acquire(entry.log_name);
  if (rtl::IOResult() != 0) return {TProtokoll::kOpenFailed};
  Outcome outcome = kWritten;
  Way way = Way::kUnderLock;
  for (int decision = 0; decision < kLockedDecisions; ++decision) {
    outcome = Decide(entry, way);
    if (!outcome.busy) break;
    // Another writer started the log while this one was about to.
    if (outcome.code == TProtokoll::kCreateFailed) way = Way::kUnderLockToFreshLog;
  }
  return outcome;
}

}  // namespace

TProtokoll::TProtokoll(classes::TComponent* owner) : TComponent(owner) {
  SetBackup(true);
  SetBackupsuffix(std::string(kDefaultSuffix));
  SetEnabled(false);
  SetFilename(std::string(kDefaultFilename));
  // Both steps, in this order: each passes through the writer, so a writer
  // with a lower bound of its own would leave its mark at 1024 first.
  SetCount(1024);
  SetCount(32000);
  SetLinelength(57);
  SetPath("C:");
  SetText("");
}

void TProtokoll::SetBackupsuffix(std::string value) {
  if (value.size() > 3) value = kDefaultSuffix;
  if (value.empty()) value = kDefaultSuffix;
  backupsuffix_ = std::move(value);
}

void TProtokoll::SetFilename(std::string value) {
  if (value.empty()) value = kDefaultFilename;
  // The limit holds where the system reports a major version below 95, which
  // every system does.
  if ((rtl::GetVersion() & 0xFF) < 95 && value.size() > kMaxFilename) value = kDefaultFilename;
  filename_ = std::move(value);
  log_name_ = protokoll::LogFileName(path_, filename_);
}

void TProtokoll::SetCount(std::int32_t value) {
  count_ = value < kMinCount ? kMinCount : value;
}

void TProtokoll::SetLinelength(std::uint8_t value) {
  linelength_ = value < kMinLinelength ? kMinLinelength : value;
  if (text_.size() > linelength_) text_.resize(linelength_);
}

void TProtokoll::SetPath(std::string value) {
  if (!value.empty() && value.back() == '\\') value.pop_back();
  if (value.empty()) value = ".";
  path_ = std::move(value);
  log_name_ = protokoll::LogFileName(path_, filename_);
}

void TProtokoll::SetText(std::string_view value) {
  // Most texts keep every character: then the text is its first Linelength
  // characters, taken over without a copy of its own (assign copes with
  // `value` being Text() itself).
  const std::string_view head = value.substr(0, linelength_);
  if (std::all_of(head.begin(), head.end(), protokoll::IsKeptInEntry)) {
    text_.assign(head);
  } else {
    std::string kept;
    kept.reserve(head.size());
    for (const char c : value) {
      if (kept.size() == linelength_) break;
      if (protokoll::IsKeptInEntry(c)) kept += c;
    }
    text_ = std::move(kept);
  }
  WriteEntry();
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
  const Entry entry{log_name_, text_, count_, backupsuffix_};
  Outcome outcome = Decide(entry, Way::kWithoutLock);
  if (outcome.busy) outcome = WriteUnderLock(entry);
  // Every file is closed and every lock released by now.
  if (outcome.code) Report(*outcome.code);
}
