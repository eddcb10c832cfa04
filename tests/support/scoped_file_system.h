// Installs a file system for one scope, then puts back the one before.
#pragma once

#include "protokoll/rtl/file_system.h"

namespace protokoll_test {

class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(rtl::FileSystem* file_system)
      : before_(rtl::SetFileSystem(file_system)) {}
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
  ~ScopedFileSystem() { rtl::SetFileSystem(before_); }

 private:
  rtl::FileSystem* before_;
};

}  // namespace protokoll_test
