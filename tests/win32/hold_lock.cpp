// Holds the lock of a log as a writer of it does while it rotates the log, for
// the tests of several writers:
//   hold_lock NAME READY RELEASE
// Opens the log NAME to append to it and takes its lock through the system's
// file services, each waiting 2 s at most, then closes the log as a writer
// does before it renames it, keeping the lock; signals the named event READY,
// and keeps the lock until the named event RELEASE is signalled (at most a
// minute). Exits with 0, or with the system's error code when the log or its
// lock cannot be had.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <cstdint>

#include <memory>

#include "protokoll/rtl/file_system.h"

int main(int argc, char** argv) {
  if (argc != 4) return ERROR_BAD_ARGUMENTS;
  const HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
  const HANDLE release = ::OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
  if (ready == nullptr || release == nullptr) return static_cast<int>(::GetLastError());

  rtl::FileSystem& files = rtl::SystemFileSystem();
  const rtl::Deadline deadline = std::chrono::steady_clock::now() + rtl::kLockWait;
  rtl::FileHandle log = rtl::kNoFile;
  rtl::FileFacts facts;
  if (const int error = files.OpenForAppend(argv[1], deadline, &log, &facts)) {
    if (log != rtl::kNoFile) files.Close(log);
    return error;
  }
  rtl::FileHandle lock = rtl::kNoFile;
  // Once locked, the log is the lock's.
  std::unique_ptr<rtl::LockedNames> names;
  if (const int locked = files.Lock(log, facts, argv[1], deadline, &lock, &names)) {
    files.Close(log);
    return locked;
  }
  ::SetEvent(ready);
  ::WaitForSingleObject(release, 60000);
  files.Unlock(lock, names.get());
  return 0;
}
