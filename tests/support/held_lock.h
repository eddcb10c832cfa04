// Another writer of a log, in the test's own process: it holds the log open
// and its lock, as a writer does in the middle of a rotation, until released.
//
//   const HeldLock lock(dir.Name() + "\\PROTOKOL.TXT");
//   ASSERT_EQ(lock.Error(), 0);
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "protokoll/rtl/file_system.h"

namespace protokoll_test {

class HeldLock {
 public:
  // Opens the log `name` (a DOS-style name, as the component forms it) and
  // takes its lock at once.
  explicit HeldLock(const std::string& name);
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock();

  // 0, or what the open or the lock gave.
  int Error() const { return error_; }
  void Release();

 private:
  rtl::FileHandle file_ = rtl::kNoFile;
  rtl::FileHandle lock_ = rtl::kNoFile;
  std::unique_ptr<rtl::LockedNames> names_;
  int error_ = 0;
};

// Whether process `pid` holds `file` open, asked until `within` has passed.
bool HoldsOpen(pid_t pid, const std::filesystem::path& file, std::chrono::milliseconds within);

}  // namespace protokoll_test
