// The log as the command line sets it up: a TProtokoll with the settings,
// switched on, whose failures go to standard error one line each.
#pragma once

#include <cstddef>
#include <cstdint>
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
  bool WriteAll(const std::vector<std::string>& texts);

  std::size_t LineLength() const { return log_.Linelength(); }
  // The log file as the user knows it: "./PROTOKOL.TXT".
  const std::string& ShownLogName() const { return shown_log_name_; }

 private:
  TProtokoll log_{nullptr};
  std::string shown_log_name_;
  std::int32_t reported_ = -1;  // the code OnError reported for the entry in hand
};

}  // namespace protokoll_cli
