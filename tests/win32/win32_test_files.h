// Real files for the Windows tests: a fresh directory in the system's temporary
// folder that goes with its contents (read-only files included) when the test
// ends, whole-file reads and writes, and another process holding a file open.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win32_test {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  // The directory's full name, without a trailing backslash.
  const std::string& Path() const { return path_; }
  // A name inside the directory: Path(), a backslash and `leaf`.
  std::string Name(std::string_view leaf) const;

 private:
  std::string path_;
};

// The bytes of a file; empty when there is none.
std::string ReadBytes(const std::string& name);
void WriteBytes(const std::string& name, std::string_view bytes);
bool IsFile(const std::string& name);
void SetReadOnly(const std::string& name, bool read_only);

// Another process, hold_file.exe from beside the test program, holding a file
// open with the given access and sharing until this object goes.
class FileHolder {
 public:
  enum class Access { kRead, kWrite };
  enum class Share { kRead, kReadWrite };

  FileHolder(const std::string& name, Access access, Share share);
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;
  ~FileHolder();

  // 0 once the other process holds the file; else why it does not.
  DWORD Error() const { return error_; }

 private:
  HANDLE ready_ = nullptr;
  HANDLE release_ = nullptr;
  PROCESS_INFORMATION process_{};
  DWORD error_ = 0;
};

}  // namespace win32_test
