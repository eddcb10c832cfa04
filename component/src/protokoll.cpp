#include "protokoll/protokoll.h"

#include <algorithm>
#include <string>

#include "protokoll/log_file_names.h"
#include "rtl/clock.h"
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
// take a reading of the clock of their own, the date first.
void WriteEntryLine(rtl::TextFile& file, std::string_view text) {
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
  rtl::InOutCheck();
}

// A fresh log file: the header, the fixed entry, the entry, then the close.
void WriteNewFile(rtl::TextFile& file, std::string_view fixed_entry, std::string_view text) {
  file.WriteLine(TProtokoll::kCreditLine);
  rtl::InOutCheck();
  for (const std::string_view line : kHeader) {
    file.WriteLine(line);
    rtl::InOutCheck();
  }
  WriteEntryLine(file, fixed_entry);
  WriteEntryLine(file, text);
  file.Close();
  rtl::InOutCheck();
}

constexpr std::int32_t kMeasured = -1;

// Opens the log file for its size and closes it again. Returns kMeasured, or the
// code to report; the file is released before the report, so that a handler
// may open it again.
std::int32_t MeasureLogFile(const std::string& name, std::int64_t* size) {
  rtl::BinaryFile file;
  file.Reset(name);
  *size = file.Size();
  const int result = rtl::IOResult();
  if (result == rtl::kFileNotOpen) return TProtokoll::kOpenFailed;
  if (result != 0) return TProtokoll::kSizeFailed;
  file.Close();
  rtl::InOutCheck();
  return kMeasured;
}

}  // namespace

TProtokoll::TProtokoll(classes::TComponent* owner) : TComponent(owner) {
  SetBackup(true);
  SetBackupsuffix(std::string(kDefaultSuffix));
  SetEnabled(false);
  SetFilename(std::string(kDefaultFilename));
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
  if (on_error_) on_error_(code);
}

void TProtokoll::WriteEntry() {
  if (!enabled_ || text_.empty()) return Report(kNotLogging);
  const std::string log_name = protokoll::LogFileName(path_, filename_);

  if (!rtl::FileExists(log_name)) {
    rtl::TextFile file;
    file.Rewrite(log_name);
    if (rtl::IOResult() != 0) return Report(kCreateFailed);
    return WriteNewFile(file, kCreatedEntry, text_);
  }

  std::int64_t size = 0;
  if (const std::int32_t code = MeasureLogFile(log_name, &size); code != kMeasured) {
    return Report(code);
  }

  if (size < count_) {
    rtl::TextFile file;
    file.Append(log_name);
    if (rtl::IOResult() != 0) return Report(kAppendFailed);
    WriteEntryLine(file, text_);
    file.Close();
    rtl::InOutCheck();
    return;
  }

  // Rotate. A suffix that gives the log file's own name would delete the log.
  const std::string backup_name = protokoll::BackupFileName(log_name, backupsuffix_);
  if (rtl::SameFileName(backup_name, log_name)) return Report(kRenameFailed);
  if (rtl::FileExists(backup_name)) {
    rtl::EraseFile(backup_name);
    if (rtl::IOResult() != 0) return Report(kDeleteFailed);
  }
  rtl::RenameFile(log_name, backup_name);
  if (rtl::IOResult() != 0) return Report(kRenameFailed);
  rtl::TextFile file;
  file.Rewrite(log_name);
  if (rtl::IOResult() != 0) return Report(kCreateFailed);
  WriteNewFile(file, kRotatedEntry, text_);
}
