// The file system table on Windows: see win32_backend.h for what it does and
// lacks, and docs/writers.md for the part each operation plays when several
// writers share a log.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <string>

#include "protokoll/rtl/file_system.h"

namespace rtl {
namespace {

// A name with a NUL byte would name a shorter, different file to the system.
bool HasNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos;
}

HANDLE AsHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}

int LastError() {
  return static_cast<int>(::GetLastError());
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the folder lists an entry of that name. A file that its creator is
// still to name (its delete disposition set) is listed, though Windows lets no
// one else open it or ask its attributes.
bool IsListed(const std::string& path) {
  WIN32_FIND_DATAA found;
  const HANDLE search = ::FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return true;
}

// Sets or clears the delete disposition of an open file: set, the file goes
// when its last handle closes, whoever closes it and however its process ends.
bool SetDeleteDisposition(HANDLE file, bool delete_file) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = delete_file ? TRUE : FALSE;
  return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// A name from a Win32 call that fills a buffer and, when the buffer is too
// small, returns the size it needs; `fallback` where the call fails.
template <typename Call>
std::string NameFrom(Call call, const std::string& fallback) {
  std::string name(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = call(name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return fallback;
    if (length < name.size()) {
      name.resize(length);
      return name;
    }
    name.resize(length);
  }
}

// The name made full against the current directories (GetFullPathNameA); the
// name itself where that fails.
//   "C:PROTOKOL.TXT" (the current directory of C: being C:\Logs)
//     => "C:\Logs\PROTOKOL.TXT"
//   "C:\Logs\.\x\..\PROTOKOL.TXT" => "C:\Logs\PROTOKOL.TXT"
std::string FullName(std::string_view name) {
  const std::string given(name);
  if (HasNul(name)) return given;
  return NameFrom(
      [&](char* buffer, DWORD size) {
        return ::GetFullPathNameA(given.c_str(), size, buffer, nullptr);
      },
      given);
}

// The lock file of the log `name`: the log's folder, as `name` spells it, then
// "~", the log's long name where the log exists (GetLongPathNameA), ".lock".
// The short name LOGFIL~1.TXT and "Log file.txt" are one log and take one lock.
//   "C:\PROTOKOL.TXT" => "C:\~PROTOKOL.TXT.lock"
//   "C:\LOGS~1\LOGFIL~1.TXT" (short for C:\Logs\Log file.txt)
//     => "C:\LOGS~1\~Log file.txt.lock"
//   "\\?\C:\Logs\PROTOKOL.TXT" => "\\?\C:\Logs\~PROTOKOL.TXT.lock"
std::string LockFileName(std::string_view name) {
  const std::string full = FullName(name);
  const std::string long_name = NameFrom(
      [&](char* buffer, DWORD size) { return ::GetLongPathNameA(full.c_str(), buffer, size); },
      full);
  const std::size_t folder_end = full.find_last_of("\\/") + 1;  // 0 without a folder
  const std::size_t leaf_start = long_name.find_last_of("\\/") + 1;
  return full.substr(0, folder_end) + "~" + long_name.substr(leaf_start) + ".lock";
}

// Between two tries for a lock a waiter sleeps this long at first, then twice
// as long each time up to the longest pause.
constexpr DWORD kFirstPauseMs = 1;
constexpr DWORD kLongestPauseMs = 16;

// Waits between two tries for a lock; false once `deadline` has passed.
bool PauseUntil(ULONGLONG deadline, DWORD* pause) {
  const ULONGLONG now = ::GetTickCount64();
  if (now >= deadline) return false;
  ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(*pause, deadline - now)));
  *pause = std::min(*pause * 2, kLongestPauseMs);
  return true;
}

// Opens the lock file, making it where there is none. Everyone may open it at
// once, and delete it: only the lock on its byte excludes. DELETE access, so
// that its holder can delete it on the way out, where the caller may; 0, or
// kLockFileGoing for one that its last holder deleted and that is not gone
// yet, or the system's error.
constexpr int kLockFileGoing = -1;
int OpenLockFile(const std::string& path, HANDLE* lock_file) {
  for (const DWORD access : {GENERIC_READ | DELETE, DWORD{GENERIC_READ}}) {
    *lock_file =
        ::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (*lock_file != INVALID_HANDLE_VALUE) return 0;
    if (::GetLastError() != ERROR_ACCESS_DENIED) return LastError();
  }
  // Windows refuses every open of a file whose deletion is pending.
  return IsListed(path) ? kLockFileGoing : ERROR_ACCESS_DENIED;
}

// Whether `path` still names the open file `lock_file`: not when its holder
// deleted it meanwhile, and another file may be taking its place.
bool StillNamed(const std::string& path, HANDLE lock_file) {
  const HANDLE named = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION held, found;
  const bool same = ::GetFileInformationByHandle(lock_file, &held) &&
                    ::GetFileInformationByHandle(named, &found) &&
                    held.dwVolumeSerialNumber == found.dwVolumeSerialNumber &&
                    held.nFileIndexHigh == found.nFileIndexHigh &&
                    held.nFileIndexLow == found.nFileIndexLow;
  ::CloseHandle(named);
  return same;
}

// Takes the lock on the first byte of the lock file `path`, trying until
// `wait` has passed: 33 when other writers held it all that time.
int TakeLock(const std::string& path, std::chrono::milliseconds wait, HANDLE* lock) {
  const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(wait.count());
  DWORD pause = kFirstPauseMs;
  for (;;) {
    HANDLE lock_file = INVALID_HANDLE_VALUE;
    if (const int error = OpenLockFile(path, &lock_file)) {
      if (error != kLockFileGoing) return error;
      if (!PauseUntil(deadline, &pause)) return kLockViolation;
      continue;
    }
    OVERLAPPED first_byte{};
    if (::LockFileEx(lock_file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &first_byte)) {
      if (StillNamed(path, lock_file)) {
        *lock = lock_file;
        return 0;
      }
      // Its holder deleted it on the way out: the lock is on the file that
      // takes its place.
      ::UnlockFileEx(lock_file, 0, 1, 0, &first_byte);
    } else if (::GetLastError() != ERROR_LOCK_VIOLATION) {
      const int error = LastError();
      ::CloseHandle(lock_file);
      return error;
    }
    ::CloseHandle(lock_file);
    if (!PauseUntil(deadline, &pause)) return kLockViolation;
  }
}

class Win32FileSystem final : public FileSystem {
 public:
  bool Exists(std::string_view name) override {
    if (HasNul(name)) return false;
    const DWORD attributes = ::GetFileAttributesA(std::string(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  int OpenForAppend(std::string_view name, FileHandle* file, std::int64_t* size) override {
    *file = kNoFile;
    *size = -1;
    if (HasNul(name)) return ERROR_INVALID_NAME;
    // A directory fails here with 5, as it always has: the existence test
    // that follows counts it as no file.
    const HANDLE handle =
        ::CreateFileA(std::string(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    switch (::GetFileType(handle)) {
      case FILE_TYPE_DISK:
        break;
      case FILE_TYPE_CHAR:
        // A device such as NUL has no size and no end to move to.
        *file = reinterpret_cast<FileHandle>(handle);
        *size = 0;
        return 0;
      default:
        // A pipe would swallow the entries or hold the writer up.
        ::CloseHandle(handle);
        return ERROR_ACCESS_DENIED;
    }
    *file = reinterpret_cast<FileHandle>(handle);
    // Moving to the end measures the file in the same call.
    LARGE_INTEGER end;
    if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &end, FILE_END)) return LastError();
    *size = end.QuadPart;
    return 0;
  }

  int Create(std::string_view name, FileHandle* file) override {
    *file = kNoFile;
    if (HasNul(name)) return ERROR_INVALID_NAME;
    const std::string path(name);
    // DELETE access: the file is to go with its handle until it is published.
    const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const int error = LastError();
      // Another writer's file that it is still to name refuses even a look
      // at it (5), but takes the name all the same.
      const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                         (error == ERROR_ACCESS_DENIED && IsListed(path));
      if (!taken) return error;
      return IsDirectory(path) ? ERROR_ACCESS_DENIED : kFileExists;
    }
    // A pipe may answer CREATE_NEW by connecting to it (Wine's does): a name
    // taken by no file.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
      ::CloseHandle(handle);
      return ERROR_ACCESS_DENIED;
    }
    // Set at once, so that a writer killed before it names the file leaves
    // nothing: the system deletes the file when it closes the handle.
    if (!SetDeleteDisposition(handle, true)) {
      const int error = LastError();
      ::CloseHandle(handle);
      ::DeleteFileA(path.c_str());
      return error;
    }
    *file = reinterpret_cast<FileHandle>(handle);
    return 0;
  }

  int Publish(FileHandle file, std::string_view) override {
    // The file holds its name from the start; now it keeps it.
    return SetDeleteDisposition(AsHandle(file), false) ? 0 : LastError();
  }

  int Write(FileHandle file, std::string_view bytes) override {
    // A short write (a nearly full disk) is continued; when the next one
    // fails, what reached the file goes again, so the file holds whole lines.
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD written = 0;
      int error = 0;
      if (!::WriteFile(AsHandle(file), bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                       &written, nullptr)) {
        error = LastError();
      } else if (written == 0) {
        error = ERROR_DISK_FULL;
      }
      done += written;
      if (error != 0) {
        RemovePartialWrite(AsHandle(file), done);
        return error;
      }
    }
    return 0;
  }

  bool HasName(FileHandle) override {
    // Every open here shares reading only, never FILE_SHARE_DELETE: while we
    // hold the file, no other program can rename or delete it, so it keeps
    // its name without a system call to ask.
    return true;
  }

  int Close(FileHandle file) override { return ::CloseHandle(AsHandle(file)) ? 0 : LastError(); }

  void Discard(FileHandle file, std::string_view) override {
    // Its delete disposition is still set: the system deletes it now.
    ::CloseHandle(AsHandle(file));
  }

  int Delete(std::string_view name) override {
    if (HasNul(name)) return ERROR_INVALID_NAME;
    return ::DeleteFileA(std::string(name).c_str()) ? 0 : LastError();
  }

  int Rename(std::string_view old_name, std::string_view new_name) override {
    if (HasNul(old_name) || HasNul(new_name)) return ERROR_INVALID_NAME;
    // Without MOVEFILE_REPLACE_EXISTING a taken name fails with 183; without
    // MOVEFILE_COPY_ALLOWED another volume fails with 17, the file left alone.
    return ::MoveFileExA(std::string(old_name).c_str(), std::string(new_name).c_str(), 0)
               ? 0
               : LastError();
  }

  bool SameFileName(std::string_view a, std::string_view b) override {
    // Both names made full against the current directories, then compared as
    // the file system does: without regard to case. "C:\LOG.TXT" and
    // "c:\log.txt" name one file, and so do ".\A" and "A".
    const std::string full_a = FullName(a), full_b = FullName(b);
    return ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, full_a.data(),
                            static_cast<int>(full_a.size()), full_b.data(),
                            static_cast<int>(full_b.size())) == CSTR_EQUAL;
  }

  int Lock(std::string_view name, FileHandle* lock) override {
    *lock = kNoFile;
    if (HasNul(name)) return ERROR_INVALID_NAME;
    HANDLE lock_file = INVALID_HANDLE_VALUE;
    if (const int error = TakeLock(LockFileName(name), kLockWait, &lock_file)) return error;
    *lock = reinterpret_cast<FileHandle>(lock_file);
    return 0;
  }

  void Unlock(FileHandle lock) override {
    // Deleted before it is unlocked, so that whoever locks it next finds it
    // unnamed and goes on to the next one; the lock file is there only while
    // a writer holds it. Unlocked at once rather than whenever the system
    // gets to it on close.
    const HANDLE lock_file = AsHandle(lock);
    SetDeleteDisposition(lock_file, true);
    OVERLAPPED first_byte{};
    ::UnlockFileEx(lock_file, 0, 1, 0, &first_byte);
    ::CloseHandle(lock_file);
  }

 private:
  static void RemovePartialWrite(HANDLE file, std::size_t done) {
    if (done == 0) return;
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(done);
    if (::SetFilePointerEx(file, back, nullptr, FILE_CURRENT)) ::SetEndOfFile(file);
  }
};

}  // namespace

std::string SystemFileName(std::string_view name) {
  return std::string(name);
}

FileSystem& SystemFileSystem() {
  static Win32FileSystem system;
  return system;
}

}  // namespace rtl
