// The log as the command line sets it up: a TProtokoll with the settings,
// switched on, whose failures go to standard error: each failure once when it
// first happens, with its reason, what to do and the entry lost, and at the
// end how many more entries failed the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"
#include "protokoll/protokoll.h"

namespace protokoll_cli {

class EntryWriter {
 public:
  explicit EntryWriter(const Settings& settings);

  // Writes one entry; false when it failed, and the failure is on standard
  // error then.
  bool Write(std::string_view text);
  // Writes entries in their order, as one by one, those that the log takes
  // together in one write at once; false when any failed, each failure on
  // standard error.
  bool WriteAll(std::span<const std::string_view> texts);

  // One line for each failure that came again: "protokoll: LOG: 99,999 more
  // entries failed the same way: code 1: No such file or directory (2)"; then the counts start
  // afresh.
  void ReportRepeats();

  std::size_t LineLength() const { return log_.Linelength(); }
  // The log file as the user knows it: "./PROTOKOL.TXT".
  const std::string& ShownLogName() const { return shown_log_name_; }

 private:
  TProtokoll log_{nullptr};
  std::string system_log_name_;  // as the system opens it
  std::string shown_log_name_;
  std::int32_t reported_ = -1;  // the code OnError reported for the entry in hand

  // Says a failure the first time; false then.
  bool Fail(std::string_view text, std::int32_t code, int io_result);

  struct Failure {
    std::string what;   // all of the line but the entry lost
    std::string label;  // "code 1: No such file or directory (2)", "No space left on device (28)"
    std::size_t more = 0;
  };
  std::vector<Failure> failures_;  // in the order they first happened
};

}  // namespace protokoll_cli
