#include "protokoll/protokoll.h"

#include <algorithm>
#include <string>

#include "protokoll/log_file_names.h"
#include "rtl/clock.h"
#include "rtl/exceptions.h"
#include "rtl/file_io.h"
#include "rtl/format_settings.h"
#include "rtl/version.h"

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

// Only the characters from 0x20 to 0x80 are kept in an entry text.
bool IsKept(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 0x20 && code <= 0x80;
}

// One entry line: " 22.12.26 | 01:27:18 | text". The date and the time each
// take a reading of the clock of their own, the date first. After the I/O test,
// false when the file turned out to be deleted by another writer, so that the
// line reached no file.
bool WriteEntryLine(rtl::TextFile& file, std::string_view text) {
  const rtl::FormatSettings& settings = rtl::CurrentFormatSettings();
  std::string line;
  line.reserve(text.size() + 32);  // room for eight-character date and time texts
  line += ' ';
  line += rtl::DateText(rtl::CurrentClock().Now(), settings);
  line += " | ";
  line += rtl::TimeText(rtl::CurrentClock().Now(), settings);
  line += " | ";
  line += text;
  file.WriteLine(line);
  const int result = rtl::IOResult();
  if (result == rtl::kFileNotFound) return false;
  if (result != 0) throw rtl::EInOutError(result);
  return true;
}

// What one attempt at an entry came to: written, or a code to report. With
// `again`, another writer changed the files between two steps (created the log,
// or renamed it away), and the entry is decided anew from what lies on disk;
// the code stands only when that keeps happening.
struct Outcome {
  std::int32_t code;
  bool again = false;
};
constexpr std::int32_t kWritten = -1;
constexpr int kAttempts = 16;

// A fresh log file: the header, the fixed entry, the entry, then the close.
// The file gets its name only once the header and the fixed entry are in it,
// so no other writer ever sees a log without its header, and a log that this
// call fails to fill goes again with the exception.
Outcome WriteNewFile(rtl::TextFile& file, const std::string& name, std::string_view fixed_entry,
                     std::string_view text) {
  file.WriteLine(TProtokoll::kCreditLine);
  rtl::InOutCheck();
  for (const std::string_view line : kHeader) {
    file.WriteLine(line);
    rtl::InOutCheck();
  }
  WriteEntryLine(file, fixed_entry);
  file.Publish(name);
  if (const int result = rtl::IOResult(); result != 0) {
    return {TProtokoll::kCreateFailed, result == rtl::kFileExists};
  }
  if (!WriteEntryLine(file, text)) return {TProtokoll::kCreateFailed, /*again=*/true};
  file.Close();
  rtl::InOutCheck();
  return {kWritten};
}

// Creates the log file `name` and writes it; code 1 when the file cannot be
// created.
Outcome StartLogFile(const std::string& name, std::string_view fixed_entry, std::string_view text) {
  rtl::TextFile file;
  file.Create(name);
  if (const int result = rtl::IOResult(); result != 0) {
    return {TProtokoll::kCreateFailed, result == rtl::kFileExists};
  }
  return WriteNewFile(file, name, fixed_entry, text);
}

// Opens the log file for its size and closes it again. The file is released
// before any report, so that a handler may open it again.
Outcome MeasureLogFile(const std::string& name, std::int64_t* size) {
  rtl::BinaryFile file;
  file.Reset(name);
  // A failed open's own result tells a file that went meanwhile; the size
  // query of a file that did not open replaces it with 103.
  const int open_result = file.IsOpen() ? 0 : rtl::IOResult();
  *size = file.Size();
  const int result = rtl::IOResult();
  if (result == rtl::kFileNotOpen)
    return {TProtokoll::kOpenFailed, open_result == rtl::kFileNotFound};
  if (result != 0) return {TProtokoll::kSizeFailed};
  file.Close();
  rtl::InOutCheck();
  return {kWritten};
}

Outcome AppendEntry(const std::string& name, std::string_view text) {
  rtl::TextFile file;
  file.Append(name);
  if (const int result = rtl::IOResult(); result != 0) {
    return {TProtokoll::kAppendFailed, result == rtl::kFileNotFound};
  }
  if (!WriteEntryLine(file, text)) return {TProtokoll::kAppendFailed, /*again=*/true};
  file.Close();
  rtl::InOutCheck();
  return {kWritten};
}

// What an entry needs of the component's properties.
struct Entry {
  const std::string& log_name;
  std::string_view text;
  std::int32_t count;
  const std::string& backupsuffix;
};

// The full log becomes the backup, under the log's lock: a writer that
// measured the log before another one rotated it finds it small again, and
// the backup that the other one made stays.
Outcome Rotate(const Entry& entry) {
  rtl::FileLock lock;
  lock.Acquire(entry.log_name);
  if (const int result = rtl::IOResult(); result != 0) {
    return {TProtokoll::kOpenFailed, result == rtl::kFileNotFound};
  }
  if (lock.Size() < entry.count) return {TProtokoll::kOpenFailed, /*again=*/true};
  // A suffix that gives the log file's own name would delete the log. Asked
  // under the lock, while no writer renames either file.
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
  return StartLogFile(entry.log_name, kRotatedEntry, entry.text);
}

// One attempt: create, append or rotate, by what lies on disk now.
Outcome TryWriteEntry(const Entry& entry) {
  if (!rtl::FileExists(entry.log_name))
    return StartLogFile(entry.log_name, kCreatedEntry, entry.text);

  std::int64_t size = 0;
  if (const Outcome measured = MeasureLogFile(entry.log_name, &size); measured.code != kWritten) {
    return measured;
  }
  if (size < entry.count) return AppendEntry(entry.log_name, entry.text);
  return Rotate(entry);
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
}

void TProtokoll::SetText(std::string_view value) {
  // Most texts keep every character: then the text is its first Linelength
  // characters, taken over without a copy of its own (assign copes with
  // `value` being Text() itself).
  const std::string_view head = value.substr(0, linelength_);
  if (std::all_of(head.begin(), head.end(), IsKept)) {
    text_.assign(head);
  } else {
    std::string kept;
    kept.reserve(head.size());
    for (const char c : value) {
      if (kept.size() == linelength_) break;
      if (IsKept(c)) kept += c;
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
  const std::string log_name = protokoll::LogFileName(path_, filename_);
  Outcome outcome{kWritten};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    outcome = TryWriteEntry({log_name, text_, count_, backupsuffix_});
    if (!outcome.again) break;
  }
  // Every file is closed and every lock released by now.
  if (outcome.code != kWritten) Report(outcome.code);
}
