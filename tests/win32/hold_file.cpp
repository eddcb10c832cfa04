// Holds a file open as another program would, for the tests of file sharing:
//   hold_file NAME ACCESS SHARE READY RELEASE
// ACCESS is "read" or "write"; SHARE is "none" (others may not open it at
// all), "read" (others may read), "read-write" (others may read and write,
// but not delete or rename it) or "all" (others may also delete and rename
// it).
// Opens NAME, signals the named event READY, and keeps the file open until the
// named event RELEASE is signalled (at most a minute). Exits with 0, or with
// the system's error code when the file does not open.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 6) return ERROR_BAD_ARGUMENTS;
  const DWORD access = std::strcmp(argv[2], "write") == 0 ? GENERIC_WRITE : GENERIC_READ;
  const DWORD share = std::strcmp(argv[3], "none") == 0         ? 0
                      : std::strcmp(argv[3], "read-write") == 0 ? FILE_SHARE_READ | FILE_SHARE_WRITE
                      : std::strcmp(argv[3], "all") == 0
                          ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                          : FILE_SHARE_READ;
  const HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[4]);
  const HANDLE release = ::OpenEventA(SYNCHRONIZE, FALSE, argv[5]);
  if (ready == nullptr || release == nullptr) return static_cast<int>(::GetLastError());

  const HANDLE file =
      ::CreateFileA(argv[1], access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  ::SetEvent(ready);
  ::WaitForSingleObject(release, 60000);
  ::CloseHandle(file);
  return 0;
}
