// TProtokoll: a non-visual component that keeps a plain text log file.
//
// Every assignment of Text writes one time-stamped entry into the file
// Path\Filename: a missing file is created with a fixed header, a file that has
// reached Count bytes becomes the single backup (its name's last three
// characters replaced by Backupsuffix) and a fresh file is started. Failures to
// open, create, delete or rename are reported through OnError with a code;
// a failed write or close raises rtl::EInOutError.
//
//   TProtokoll log(nullptr);
//   log.SetPath("/var/log/app");
//   log.SetOnError([](int code) { ... });
//   log.SetEnabled(true);
//   log.SetText("Server gestartet");
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "protokoll/classes/component.h"
#include "protokoll/classes/method.h"

// The error event: one argument FehlerCode, 0 to 6 (see ErrorCode).
using TNotifyErrorEvent = classes::TMethod<void(std::int32_t FehlerCode)>;

class TProtokoll : public classes::TComponent {
 public:
  // The codes that OnError reports; protokoll/error_codes.h has what each
  // means to a user.
  enum ErrorCode : std::int32_t {
    kNotLogging = 0,    // Enabled is False, or the text is empty after filtering
    kCreateFailed = 1,  // creating or naming the log file (a new one, or after rotation)
    kSizeFailed = 2,    // the log file opened, but its size could not be asked
    kDeleteFailed = 3,  // deleting the old backup file
    kRenameFailed = 4,  // renaming the full log file to the backup's name
    kAppendFailed = 5,  // the entry's line went into a log that other writers
                        // rotated away and deleted, at every decision
    kOpenFailed = 6,    // opening the log file for appending, or taking its lock
  };

  explicit TProtokoll(classes::TComponent* owner);

  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  const std::string& About() const { return about_; }
  void SetAbout(std::string value) { about_ = std::move(value); }
  // Stored and given back, never read: every full log becomes the backup,
  // whatever Backup says. Descriptions and programs that set it rely on it
  // being accepted and reading back as set.
  bool Backup() const { return backup_; }
  void SetBackup(bool value) { backup_ = value; }
  const std::string& Backupsuffix() const { return backupsuffix_; }
  void SetBackupsuffix(std::string value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  // The writers keep the bounds of protokoll_limits.h. Filename's holds on
  // every system: it applies where the system reports a major version below
  // 95, which every system does, and callers rely on a longer name becoming
  // PROTOKOL.TXT wherever they run.
  const std::string& Filename() const { return filename_; }
  void SetFilename(std::string value);
  std::int32_t Count() const { return count_; }
  void SetCount(std::int32_t value);
  std::uint8_t Linelength() const { return linelength_; }
  void SetLinelength(std::uint8_t value);
  const std::string& Path() const { return path_; }
  void SetPath(std::string value);
  const std::string& Text() const { return text_; }
  // Filters and cuts the text, stores it, and writes the entry at once.
  void SetText(std::string_view value);
  // Writes the first of `texts` as entries, as assigning each to Text would,
  // but together: those that the log takes below Count go in with one open,
  // one write and one close. Each is filtered and cut as Text's writer does,
  // takes its own readings of the clock, and is measured against Count as if
  // written alone, so that a rotation falls where it would fall one by one.
  // Returns how many it wrote, and Text then holds the last of them; 0 when
  // the first cannot go in this way (logging off, a text that keeps nothing,
  // no log, a full one, another writer at work): that one is for Text, which
  // creates, rotates and reports. Reports no code; a failed write or close
  // raises rtl::EInOutError, and a failed write leaves none of them in the log.
  //
  //   for (std::size_t i = 0; i < texts.size();) {
  //     const std::size_t taken = log.AppendTexts(std::span(texts).subspan(i));
  //     if (taken == 0) log.SetText(texts[i++]); else i += taken;
  //   }
  std::size_t AppendTexts(std::span<const std::string_view> texts);
  const TNotifyErrorEvent& OnError() const { return on_error_; }
  void SetOnError(TNotifyErrorEvent handler) { on_error_ = std::move(handler); }

  // The header's first line, naming the component and its maker.
  static constexpr std::string_view kCreditLine =
      "TProtokoll - Protokolldatei-Komponente aus dem Projekt Protokolltest";

 private:
  void WriteEntry();
  void Report(std::int32_t code) const;
  // `value` filtered and cut by the rule of Text's writer, into `kept`.
  void KeepText(std::string_view value, std::string& kept) const;

  std::string about_;
  std::string text_;
  std::int32_t count_ = 0;
  bool enabled_ = false;
  bool backup_ = false;
  std::string backupsuffix_;
  std::string filename_;
  std::string path_;
  std::string log_name_;  // Path, a backslash and Filename, formed when either changes
  std::uint8_t linelength_ = 0;
  TNotifyErrorEvent on_error_;
};
