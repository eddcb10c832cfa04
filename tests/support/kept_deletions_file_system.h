// The system's file services, except that a deleted file is moved into a
// folder of its own instead: so a test sees every backup that the writers ever
// dropped, and every entry that went into one. A writer still appending to the
// file appends to it there.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "forwarding_file_system.h"

namespace protokoll_test {

class KeptDeletionsFileSystem final : public ForwardingFileSystem {
 public:
  explicit KeptDeletionsFileSystem(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
  }

  const std::filesystem::path& Folder() const { return folder_; }

  int Delete(std::string_view name, rtl::Deadline deadline, rtl::LockedNames* names) override {
    const std::string kept =
        (folder_ / (std::to_string(::getpid()) + "-" + std::to_string(next_.fetch_add(1))))
            .string();
    return inner_.Rename(name, kept, deadline, names);
  }

 private:
  std::filesystem::path folder_;
  std::atomic<int> next_{0};
};

}  // namespace protokoll_test
