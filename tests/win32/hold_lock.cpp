// Holds the lock of a log as a writer of it does while it rotates the log, for
// the tests of several writers:
//   hold_lock NAME READY RELEASE
// Takes the lock of the log NAME through the system's file services, signals
// the named event READY, and keeps the lock until the named event RELEASE is
// signalled (at most a minute). Exits with 0, or with the system's error code
// when the lock cannot be had.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "protokoll/rtl/file_system.h"

int main(int argc, char** argv) {
  if (argc != 4) return ERROR_BAD_ARGUMENTS;
  const HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
  const HANDLE release = ::OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
  if (ready == nullptr || release == nullptr) return static_cast<int>(::GetLastError());

  rtl::FileHandle lock = rtl::kNoFile;
  if (const int error = rtl::SystemFileSystem().Lock(argv[1], &lock)) return error;
  ::SetEvent(ready);
  ::WaitForSingleObject(release, 60000);
  rtl::SystemFileSystem().Unlock(lock);
  return 0;
}
