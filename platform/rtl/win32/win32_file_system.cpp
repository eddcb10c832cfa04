// The file system table on Windows: see win32_backend.h for its sharing, what
// it does for several writers, and what it lacks.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "rtl/file_system.h"

namespace rtl {
namespace {

// A name with a NUL byte would name a shorter, different file to the system.
bool HasNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos;
}

HANDLE AsHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}

std::string FullName(std::string_view name) {
  const std::string given(name);
  if (HasNul(name)) return given;
  char buffer[MAX_PATH];
  const DWORD length = ::GetFullPathNameA(given.c_str(), MAX_PATH, buffer, nullptr);
  if (length == 0 || length >= MAX_PATH) return given;
  return std::string(buffer, length);
}

// The lock's name: the file's full name without regard to case, as the file
// system compares names, made into a short name that a mutex may carry.
std::string LockName(std::string_view name) {
  std::string full = FullName(name);
  ::CharUpperBuffA(full.data(), static_cast<DWORD>(full.size()));
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : full) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  char text[64];
  std::snprintf(text, sizeof text, "Local\\TProtokoll-%016llx",
                static_cast<unsigned long long>(hash));
  return text;
}

// The files created and not yet published.
class CreatedFiles {
 public:
  void Add(HANDLE handle) {
    const std::lock_guard<std::mutex> guard(mutex_);
    handles_.push_back(handle);
  }
  // Takes the handle out of the list; false when it is not in it.
  bool Take(HANDLE handle) {
    const std::lock_guard<std::mutex> guard(mutex_);
    const auto found = std::find(handles_.begin(), handles_.end(), handle);
    if (found == handles_.end()) return false;
    handles_.erase(found);
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<HANDLE> handles_;
};

int OpenFile(std::string_view name, DWORD access, DWORD disposition, FileHandle* file) {
  *file = kNoFile;
  if (HasNul(name)) return ERROR_INVALID_NAME;
  const std::string path(name);
  const HANDLE handle = ::CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  *file = reinterpret_cast<FileHandle>(handle);
  return 0;
}

class Win32FileSystem final : public FileSystem {
 public:
  bool Exists(std::string_view name) override {
    if (HasNul(name)) return false;
    const DWORD attributes = ::GetFileAttributesA(std::string(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  int OpenExisting(std::string_view name, FileHandle* file) override {
    return OpenFile(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, file);
  }

  int Size(FileHandle file, std::int64_t* size) override {
    LARGE_INTEGER value;
    if (!::GetFileSizeEx(AsHandle(file), &value)) return static_cast<int>(::GetLastError());
    *size = value.QuadPart;
    return 0;
  }

  int Create(std::string_view name, FileHandle* file) override {
    // DELETE access: an unpublished file is deleted through this handle.
    const int error = OpenFile(name, GENERIC_WRITE | DELETE, CREATE_NEW, file);
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
      const DWORD attributes = ::GetFileAttributesA(std::string(name).c_str());
      // A name that is neither file nor directory (a device) holds nothing
      // to empty: it is opened as it is.
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        return OpenFile(name, GENERIC_WRITE, OPEN_EXISTING, file);
      }
      return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ERROR_ACCESS_DENIED : kFileExists;
    }
    if (error == 0) created_.Add(AsHandle(*file));
    return error;
  }

  int Publish(FileHandle file, std::string_view) override {
    created_.Take(AsHandle(file));  // a device opened by Create has its name already
    return 0;
  }

  int OpenForAppend(std::string_view name, FileHandle* file) override {
    if (const int error = OpenFile(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, file)) {
      return error;
    }
    const LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(AsHandle(*file), zero, nullptr, FILE_END)) {
      const int error = static_cast<int>(::GetLastError());
      ::CloseHandle(AsHandle(*file));
      *file = kNoFile;
      return error;
    }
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
        error = static_cast<int>(::GetLastError());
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

  int Close(FileHandle file) override {
    const HANDLE handle = AsHandle(file);
    if (created_.Take(handle)) {
      FILE_DISPOSITION_INFO disposition{};
      disposition.DeleteFile = TRUE;
      ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
    }
    return ::CloseHandle(handle) ? 0 : static_cast<int>(::GetLastError());
  }

  int Delete(std::string_view name) override {
    if (HasNul(name)) return ERROR_INVALID_NAME;
    return ::DeleteFileA(std::string(name).c_str()) ? 0 : static_cast<int>(::GetLastError());
  }

  int Rename(std::string_view old_name, std::string_view new_name) override {
    if (HasNul(old_name) || HasNul(new_name)) return ERROR_INVALID_NAME;
    // MoveFileA never replaces an existing file: a taken name fails with 183.
    return ::MoveFileA(std::string(old_name).c_str(), std::string(new_name).c_str())
               ? 0
               : static_cast<int>(::GetLastError());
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

  int Lock(std::string_view name, FileHandle* lock, std::int64_t* size) override {
    *lock = kNoFile;
    if (HasNul(name)) return ERROR_INVALID_NAME;
    const HANDLE mutex = ::CreateMutexA(nullptr, FALSE, LockName(name).c_str());
    if (mutex == nullptr) return static_cast<int>(::GetLastError());
    // An abandoned mutex (its holder ended) is held all the same.
    const DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
      const int error = static_cast<int>(::GetLastError());
      ::CloseHandle(mutex);
      return error;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(std::string(name).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      ::ReleaseMutex(mutex);
      ::CloseHandle(mutex);
      return ERROR_FILE_NOT_FOUND;
    }
    *size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    *lock = reinterpret_cast<FileHandle>(mutex);
    return 0;
  }

  void Unlock(FileHandle lock) override {
    ::ReleaseMutex(AsHandle(lock));
    ::CloseHandle(AsHandle(lock));
  }

 private:
  static void RemovePartialWrite(HANDLE file, std::size_t done) {
    if (done == 0) return;
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(done);
    if (::SetFilePointerEx(file, back, nullptr, FILE_CURRENT)) ::SetEndOfFile(file);
  }

  CreatedFiles created_;
};

}  // namespace

FileSystem& SystemFileSystem() {
  static Win32FileSystem system;
  return system;
}

}  // namespace rtl
