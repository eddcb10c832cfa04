// Files as only Windows has them: the read-only attribute, and another
// process holding a file open; and programs started from beside the test
// program. The fresh directories and whole-file reads and writes come from the
// shared test support (temp_dir.h).
#pragma once

#include <windows.h>

#include <string>

namespace win32_test {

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

// A program from beside the test program, started at once with `arguments`
// and read when asked, so that several of them run together. Throws when it
// cannot be started, does not end in time or ends with a code other than 0.
class ProgramBeside {
 public:
  ProgramBeside(const std::string& program, const std::string& arguments);
  ProgramBeside(const ProgramBeside&) = delete;
  ProgramBeside& operator=(const ProgramBeside&) = delete;
  ~ProgramBeside();

  // Waits for the end (at most two minutes) and returns what it printed.
  std::string Output();

 private:
  HANDLE output_ = nullptr;
  PROCESS_INFORMATION process_{};
};

}  // namespace win32_test
