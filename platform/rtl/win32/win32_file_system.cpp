// Win32 back end of the file system table.
//
// Implements: every operation of rtl::FileSystem with CreateFileA, GetFileSizeEx,
// WriteFile, CloseHandle, DeleteFileA and MoveFileA. Names go to the system
// unchanged (C:\PROTOKOL.TXT is the root of drive C:); results are the
// GetLastError codes, unchanged.
// Sharing: every open allows others to read the file and nothing else, so while
// the log is open no other program can write it, and a program that holds it
// open for writing makes our open fail with 32 (sharing violation).
// Lacks: nothing of the table; an append open seeks to the end once, which is
// enough as no other writer can hold the file meanwhile.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>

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
    return OpenFile(name, GENERIC_WRITE, CREATE_ALWAYS, file);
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
    // A short write (a nearly full disk) is continued, so the file keeps what
    // reached it and the next call reports the failure.
    while (!bytes.empty()) {
      DWORD written = 0;
      if (!::WriteFile(AsHandle(file), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr)) {
        return static_cast<int>(::GetLastError());
      }
      if (written == 0) return ERROR_DISK_FULL;
      bytes.remove_prefix(written);
    }
    return 0;
  }

  int Close(FileHandle file) override {
    return ::CloseHandle(AsHandle(file)) ? 0 : static_cast<int>(::GetLastError());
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

 private:
  static std::string FullName(std::string_view name) {
    const std::string given(name);
    if (HasNul(name)) return given;
    char buffer[MAX_PATH];
    const DWORD length = ::GetFullPathNameA(given.c_str(), MAX_PATH, buffer, nullptr);
    if (length == 0 || length >= MAX_PATH) return given;
    return std::string(buffer, length);
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static Win32FileSystem system;
  return system;
}

}  // namespace rtl
