// TProtokoll set up to write into a scratch directory, one entry per call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "protokoll/protokoll.h"

namespace protokoll_bench {

class ComponentLog {
 public:
  ComponentLog(const std::filesystem::path& dir, std::string_view filename, std::int32_t count);

  // Assigns the entry text; false when OnError fired or EInOutError left the
  // call, and Failure() tells which.
  bool Write(std::string_view text);
  const std::string& Failure() const { return failure_; }

 private:
  TProtokoll log_{nullptr};
  std::string failure_;
};

}  // namespace protokoll_bench
