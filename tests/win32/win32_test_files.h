// Files as only Windows has them: the read-only attribute, another process
// holding a file open or a log's lock, and other spellings of one folder; and
// programs started from beside the test program. The fresh directories and
// whole-file reads and writes come from the shared test support (temp_dir.h).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win32_test {

bool IsFile(const std::string& name);
// Whether the folder lists an entry of that name, whether or not anyone may
// open it: so also a new file that its writer has not named yet.
bool IsListed(const std::string& name);
void SetReadOnly(const std::string& name, bool read_only);

// A program from beside the test program that takes hold of something and
// keeps it until this object goes. It is started with `arguments` and the
// names of two events, READY and RELEASE: it sets READY once it holds, and
// lets go when RELEASE is set.
class HoldingProgram {
 public:
  HoldingProgram(const std::string& program, const std::string& arguments);
  HoldingProgram(const HoldingProgram&) = delete;
  HoldingProgram& operator=(const HoldingProgram&) = delete;
  ~HoldingProgram();

  // 0 once the program holds; else why it does not (its exit code).
  DWORD Error() const { return error_; }
  // Ends the program at once, as a crash or the task manager would, and
  // waits until the system has closed its handles.
  void Kill();

 private:
  HANDLE ready_ = nullptr;
  HANDLE release_ = nullptr;
  PROCESS_INFORMATION process_{};
  DWORD error_ = 0;
};

// hold_file.exe holding a file open with the given access and sharing.
class FileHolder : public HoldingProgram {
 public:
  enum class Access { kRead, kWrite };
  enum class Share { kNone, kRead, kReadWrite, kAll };

  FileHolder(const std::string& name, Access access, Share share);
};

// hold_lock.exe holding the lock of the log `name`, as a writer of it does
// while it rotates the log.
class LockHolder : public HoldingProgram {
 public:
  explicit LockHolder(const std::string& name);
};

// The 8.3 name of an existing file or folder; the name itself where the
// system keeps no short name for it.
std::string ShortName(const std::string& name);

// An existing folder under another drive letter: one of its own for the
// folder (DefineDosDeviceA, as subst makes one) where the system keeps them,
// else Wine's drive Z:, which reaches the whole Unix file system. Folder() is
// empty when neither reaches it. The drive letter goes with this object.
class OtherDrive {
 public:
  explicit OtherDrive(const std::string& folder);
  OtherDrive(const OtherDrive&) = delete;
  OtherDrive& operator=(const OtherDrive&) = delete;
  ~OtherDrive();

  const std::string& Folder() const { return folder_; }

 private:
  std::string defined_;  // "Q:" while defined
  std::string folder_;
};

// An existing folder as a UNC path, \\localhost\C$\... for C:\...: the
// administrative share of its drive, which Windows gives administrators, or
// under Wine a link to the drive in its prefix, made where there is none.
// Empty when no UNC path reaches the folder.
std::string UncFolder(const std::string& folder);

// The folder of the test program, where the programs it starts lie.
std::string ProgramDirectory();

// A program that lies beside the test program (hold_file.exe, write_entries.exe,
// protokoll.exe and the like), started at once with `arguments` as a child and
// read when asked, so that several of them run together. Throws when it
// cannot be started or does not end in time.
class ChildProgram {
 public:
  // What the program reads and where its errors go.
  struct Streams {
    // Standard input: a pipe that carries this text and then ends; the test
    // program's own where there is none.
    std::optional<std::string> input{};
    // Else, where given, standard input from this file, all of it there from
    // the start: more than a pipe holds, for programs that run side by side.
    std::string input_file{};
    // Standard error into the same pipe as standard output; else the test
    // program's own.
    bool errors_in_output = false;
  };
  struct Ending {
    DWORD code = 0;
    std::string output;
  };

  ChildProgram(const std::string& program, const std::string& arguments);
  ChildProgram(const std::string& program, const std::string& arguments, const Streams& streams);
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  ~ChildProgram();

  // Waits for the end (at most two minutes): its exit code and what it printed.
  Ending Finish();
  // The same, where an exit code other than 0 throws: just what it printed.
  std::string Output();

 private:
  HANDLE output_ = nullptr;
  PROCESS_INFORMATION process_{};
};

}  // namespace win32_test
