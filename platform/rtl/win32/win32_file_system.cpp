// The file system table on Windows: see win32_backend.h for what it does and
// lacks, and docs/writers.md for the part each operation plays when several
// writers share a log. The log's lock is in win32_file_locks.cpp.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "protokoll/rtl/file_system.h"
#include "win32_backend.h"

namespace rtl {
namespace {

using win32::LastError;
using win32::UntilFree;

// A name with a NUL byte would name a shorter, different file to the system.
bool HasNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos;
}

HANDLE AsHandle(const FileHandle& file) {
  return reinterpret_cast<HANDLE>(file.system);
}

FileHandle HandleOf(HANDLE handle) {
  return FileHandle{reinterpret_cast<std::intptr_t>(handle)};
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

// Between two tries a waiter sleeps this long at first, then twice as long
// each time up to the longest pause.
constexpr DWORD kFirstPauseMs = 1;
constexpr DWORD kLongestPauseMs = 16;

// Waits before the next try; false once `deadline` has passed. The pause ends
// at the deadline, so that every wait of an entry ends with it.
bool PauseUntil(Deadline deadline, DWORD* pause) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  ::Sleep(static_cast<DWORD>(std::min<std::chrono::milliseconds::rep>(*pause, left.count())));
  *pause = std::min(*pause * 2, kLongestPauseMs);
  return true;
}

// Another program has the file open in a way that excludes this one (32), or
// holds the log's lock (33): writers that meet at a log, not a fault.
bool IsContention(int error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// Whether the name is one that another writer's new log holds before it is
// published (Create): Windows refuses every open of it, even a look at its
// attributes (5), but the folder lists it. A write-protected file shows its
// attributes, and a directory too.
bool IsUnpublished(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
         ::GetLastError() == ERROR_ACCESS_DENIED && IsListed(path);
}

// One try at opening the log to append to it, measured elsewhere: 32 while
// another program has it open or another writer is still to publish it, 33
// while another writer holds its lock, else the system's result.
int OpenLog(const std::string& path, HANDLE* log) {
  // A directory fails here with 5, as it always has: the existence test that
  // follows counts it as no file.
  *log = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (*log == INVALID_HANDLE_VALUE) {
    const int error = LastError();
    // Wine answers such a log with 32 itself.
    return error == ERROR_ACCESS_DENIED && IsUnpublished(path) ? ERROR_SHARING_VIOLATION : error;
  }
  if (::GetFileType(*log) == FILE_TYPE_DISK && win32::IsFileLocked(*log)) {
    ::CloseHandle(*log);
    *log = INVALID_HANDLE_VALUE;
    return ERROR_LOCK_VIOLATION;
  }
  return 0;
}

class Win32FileSystem final : public FileSystem {
 public:
  // Windows keeps nothing for a lock's holder: `names` is always nullptr here.
  bool Exists(std::string_view name, LockedNames*) override {
    if (HasNul(name)) return false;
    const DWORD attributes = ::GetFileAttributesA(std::string(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  int OpenForAppend(std::string_view name, Deadline deadline, FileHandle* file,
                    FileFacts* facts) override {
    *file = kNoFile;
    *facts = {};
    if (HasNul(name)) return ERROR_INVALID_NAME;
    const std::string path(name);
    // Only one writer has the log open at a time: the others wait their turn.
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (const int error = UntilFree(deadline, [&] { return OpenLog(path, &handle); })) return error;
    switch (::GetFileType(handle)) {
      case FILE_TYPE_DISK:
        break;
      case FILE_TYPE_CHAR:
        // A device such as NUL has no size and no end to move to.
        *file = HandleOf(handle);
        facts->size = 0;
        return 0;
      default:
        // A pipe would swallow the entries or hold the writer up.
        ::CloseHandle(handle);
        return ERROR_ACCESS_DENIED;
    }
    *file = HandleOf(handle);
    // Moving to the end measures the file in the same call.
    LARGE_INTEGER end;
    if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &end, FILE_END)) return LastError();
    facts->size = end.QuadPart;
    return 0;
  }

  // A new file takes the rights that its folder passes on, as the former log
  // did, also in a rotation.
  int Create(std::string_view name, LockedNames*, FileHandle* file) override {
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
    *file = HandleOf(handle);
    return 0;
  }

  int Publish(FileHandle file, std::string_view, LockedNames*) override {
    // The file holds its name from the start; now it keeps it.
    return SetDeleteDisposition(AsHandle(file), false) ? 0 : LastError();
  }

  int Reserve(FileHandle, std::int64_t, std::size_t, std::int64_t) override {
    // NTFS makes room for a write before it writes, so a write that finds no
    // room fails whole: there is nothing to take in advance.
    return 0;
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
    // Every open of a file to write it shares reading only, never
    // FILE_SHARE_DELETE: while we hold the file, no other program can rename
    // or delete it, so it keeps its name without a system call to ask. (Only
    // a lock's handle shares deleting, and it writes nothing.)
    return true;
  }

  int Close(FileHandle file) override { return ::CloseHandle(AsHandle(file)) ? 0 : LastError(); }

  void Discard(FileHandle file, std::string_view) override {
    // Its delete disposition is still set: the system deletes it now.
    ::CloseHandle(AsHandle(file));
  }

  int Delete(std::string_view name, Deadline deadline, LockedNames*) override {
    if (HasNul(name)) return ERROR_INVALID_NAME;
    const std::string path(name);
    if (const int error =
            UntilFree(deadline, [&] { return ::DeleteFileA(path.c_str()) ? 0 : LastError(); })) {
      return error;
    }
    // A file that another program holds open, letting others delete it (a
    // writer's lock on a former log does), keeps its name until that program
    // lets go of it; a new file could not take the name before.
    DWORD pause = kFirstPauseMs;
    while (IsListed(path) && PauseUntil(deadline, &pause)) {
    }
    return 0;
  }

  int Rename(std::string_view old_name, std::string_view new_name, Deadline deadline,
             LockedNames*) override {
    if (HasNul(old_name) || HasNul(new_name)) return ERROR_INVALID_NAME;
    const std::string from(old_name), to(new_name);
    // Without MOVEFILE_REPLACE_EXISTING a taken name fails with 183; without
    // MOVEFILE_COPY_ALLOWED another volume fails with 17, the file left alone.
    return UntilFree(deadline,
                     [&] { return ::MoveFileExA(from.c_str(), to.c_str(), 0) ? 0 : LastError(); });
  }

  bool SameFileName(std::string_view a, std::string_view b, LockedNames*) override {
    // Both names made full against the current directories, then compared as
    // the file system does: without regard to case. "C:\LOG.TXT" and
    // "c:\log.txt" name one file, and so do ".\A" and "A".
    const std::string full_a = FullName(a), full_b = FullName(b);
    return ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, full_a.data(),
                            static_cast<int>(full_a.size()), full_b.data(),
                            static_cast<int>(full_b.size())) == CSTR_EQUAL;
  }

  int Lock(FileHandle file, const FileFacts&, std::string_view name, Deadline deadline,
           FileHandle* lock, std::unique_ptr<LockedNames>* names) override {
    *lock = kNoFile;
    names->reset();
    if (HasNul(name)) return ERROR_INVALID_NAME;
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (const int error =
            win32::TakeFileLock(AsHandle(file), std::string(name), deadline, &handle)) {
      return error;
    }
    // The lock is held on a handle of its own; the file it took over goes,
    // so that nothing of this writer's keeps the log from its rename.
    ::CloseHandle(AsHandle(file));
    *lock = HandleOf(handle);
    return 0;
  }

  void Unlock(FileHandle lock, LockedNames*) override { win32::ReleaseFileLock(AsHandle(lock)); }

 private:
  // The bytes of a failed write go again, whatever file it was: while we
  // hold a file open to write it, no other program can write to it (every
  // such open shares reading only), so no other writer's line can follow
  // them.
  static void RemovePartialWrite(HANDLE file, std::size_t done) {
    if (done == 0) return;
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(done);
    if (::SetFilePointerEx(file, back, nullptr, FILE_CURRENT)) ::SetEndOfFile(file);
  }
};

}  // namespace

namespace win32 {

int UntilFree(Deadline deadline, const std::function<int()>& attempt) {
  DWORD pause = kFirstPauseMs;
  for (;;) {
    const int error = attempt();
    if (!IsContention(error) || !PauseUntil(deadline, &pause)) return error;
  }
}

}  // namespace win32

Deadline EntryDeadline() {
  return std::chrono::steady_clock::now() + kLockWait;
}

std::string SystemFileName(std::string_view name) {
  return std::string(name);
}

// Constant-initialized: every entry asks for it, and no guard stands in the way.
static constinit Win32FileSystem system_file_system;

FileSystem& SystemFileSystem() {
  return system_file_system;
}

}  // namespace rtl
