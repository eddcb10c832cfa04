#include "held_lock.h"

#include <sys/stat.h>

#include <system_error>
#include <thread>

namespace protokoll_test {

HeldLock::HeldLock(const std::string& name) {
  rtl::FileSystem& files = rtl::SystemFileSystem();
  rtl::FileFacts facts;
  error_ = files.OpenForAppend(name, {}, &file_, &facts);
  if (error_ == 0) error_ = files.Lock(file_, facts, name, {}, &lock_, &names_);
  if (error_ == 0) file_ = rtl::kNoFile;  // the lock's now
}

HeldLock::~HeldLock() {
  Release();
}

void HeldLock::Release() {
  rtl::FileSystem& files = rtl::SystemFileSystem();
  if (lock_ != rtl::kNoFile) files.Unlock(lock_, names_.get());
  names_.reset();
  if (file_ != rtl::kNoFile) files.Close(file_);
  lock_ = file_ = rtl::kNoFile;
}

bool HoldsOpen(pid_t pid, const std::filesystem::path& file, std::chrono::milliseconds within) {
  namespace fs = std::filesystem;
  struct stat wanted;
  if (::stat(file.c_str(), &wanted) != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + within;
  const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
  do {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(descriptors, error)) {
      struct stat held;
      if (::stat(entry.path().c_str(), &held) == 0 && held.st_dev == wanted.st_dev &&
          held.st_ino == wanted.st_ino) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

}  // namespace protokoll_test
