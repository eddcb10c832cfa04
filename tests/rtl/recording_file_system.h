// The system's file services with every write recorded, to see how the bytes
// of a line reach the system.
#pragma once

#include <string>
#include <vector>

#include "forwarding_file_system.h"
#include "scoped_file_system.h"

namespace rtl_test {

class RecordingFileSystem final : public protokoll_test::ForwardingFileSystem {
 public:
  std::vector<std::string> writes;

  int Write(rtl::FileHandle file, std::string_view bytes) override {
    writes.emplace_back(bytes);
    return inner_.Write(file, bytes);
  }
};

}  // namespace rtl_test
