/*
 * Starts helper programs from the test program's own directory and finds other spellings of a
 * folder, for tests that need a second process or a second name. A holding program gets the names
 * of two events: its constructor returns once the program signals the first, and its destructor
 * signals the second and waits for the end. A child program writes into a pipe, which is read to
 * its end before the exit code is asked for. Another spelling of a folder counts only if a file
 * just made in the folder shows through it, first by Windows' means, then by Wine's. A holding
 * program keeps its failure as an error code, a child program throws, and a spelling that cannot
 * be had is empty.
 */
#include "win32_test_files.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>

namespace win32_test {
namespace {

std::atomic<unsigned> serial{0};

// The process id keeps programs that run side by side apart, the tick count a later process with
// the same id, and the serial two calls within one tick. Process 4120 at tick 90500 gets
// 4120-90500-0, then 4120-90500-1.
std::string UniqueSuffix() {
  return std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount()) + "-" +
         std::to_string(serial++);
}

// Starts `program` from beside the test program with `arguments`; false, with
// the reason in GetLastError, when it cannot be started.
bool StartBeside(const std::string& program, const std::string& arguments, STARTUPINFOA& startup,
                 bool inherit_handles, PROCESS_INFORMATION* process) {
  // Only the program's path is quoted here; an argument that may hold a space must come quoted
  // from the caller.
  const std::string command = "\"" + ProgramDirectory() + "\\" + program + "\" " + arguments;
  // CreateProcessA wants a command line it may write to, hence the copy with its own closing zero.
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  startup.cb = sizeof startup;
  return ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, inherit_handles, 0, nullptr,
                          nullptr, &startup, process);
}

// Marks `folder` with a file of a fresh name for as long as it lives, so that
// a spelling can show that it reaches the folder.
class FolderMark {
 public:
  explicit FolderMark(const std::string& folder)
      : leaf_("\\mark-" + UniqueSuffix()), path_(folder + leaf_) {
    // CREATE_NEW fails on a file that is already there, so the destructor deletes nothing but a
    // file made here.
    const HANDLE made = ::CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) {
      // The empty path records the failure: Made and Reaches then give false, and the destructor
      // has nothing to delete.
      path_.clear();
    } else {
      ::CloseHandle(made);
    }
  }
  FolderMark(const FolderMark&) = delete;
  FolderMark& operator=(const FolderMark&) = delete;
  ~FolderMark() {
    if (!path_.empty()) ::DeleteFileA(path_.c_str());
  }

  bool Made() const { return !path_.empty(); }
  // Whether `spelling` names the marked folder.
  bool Reaches(const std::string& spelling) const { return Made() && IsFile(spelling + leaf_); }

 private:
  // Starts with a backslash, so that it can be appended to any spelling of the folder. It must
  // stay declared before path_, which is built from it.
  std::string leaf_;
  std::string path_;
};

// Wine's prefix (WINEPREFIX) as a Windows name on its drive Z:, the Unix
// root, and in `unix_name` as Unix has it; empty outside Wine.
std::string WinePrefix(std::string* unix_name) {
  char prefix[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
  // The length is 0 for a variable that is not set, and the size needed for one that does not fit.
  // In both cases unix_name stays as it was.
  if (length == 0 || length >= MAX_PATH) return "";
  *unix_name = std::string(prefix, length);
  std::string name = "Z:" + *unix_name;
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

// Runs a Unix program, which Wine starts as it starts a Windows one, and
// waits for its end.
void RunUnixProgram(const std::string& command_line) {
  std::vector<char> line(command_line.begin(), command_line.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // A program that cannot start is passed over in silence, and no exit code is read: the caller
  // must check for the effect itself.
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return;
  }
  ::WaitForSingleObject(process.hProcess, 30000);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
}

}  // namespace

std::string ProgramDirectory() {
  char buffer[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer, length);
  return path.substr(0, path.find_last_of('\\'));
}

bool IsFile(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Sets the whole set of attributes, not one bit of it: others, such as hidden or archive, are lost
// either way.
void SetReadOnly(const std::string& name, bool read_only) {
  if (!::SetFileAttributesA(name.c_str(),
                            read_only ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL)) {
    throw std::runtime_error("cannot change the attributes of " + name);
  }
}

// Asks the folder's listing and does not open the file, so a file held without sharing is found
// too. A directory also counts.
bool IsListed(const std::string& name) {
  WIN32_FIND_DATAA found;
  const HANDLE search = ::FindFirstFileA(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return true;
}

HoldingProgram::HoldingProgram(const std::string& program, const std::string& arguments) {
  const std::string tag = "protokoll-hold-" + UniqueSuffix();
  // Both events must exist before the program starts, as it opens them by name.
  ready_ = ::CreateEventA(nullptr, TRUE, FALSE, (tag + "-ready").c_str());
  release_ = ::CreateEventA(nullptr, TRUE, FALSE, (tag + "-release").c_str());
  STARTUPINFOA startup{};
  if (!StartBeside(program, arguments + " " + tag + "-ready " + tag + "-release", startup,
                   /*inherit_handles=*/false, &process_)) {
    error_ = ::GetLastError();
    return;
  }
  // Either it holds, or the process has ended with the reason.
  const HANDLE waits[] = {ready_, process_.hProcess};
  // With both signalled, the lower index wins: a program that signalled and then ended still
  // counts as having held.
  if (::WaitForMultipleObjects(2, waits, FALSE, 30000) != WAIT_OBJECT_0) {
    DWORD code = WAIT_TIMEOUT;
    ::GetExitCodeProcess(process_.hProcess, &code);
    // The error must not be 0 here. A program that ended with 0 without signalling, or still runs
    // after 30 s, gives WAIT_TIMEOUT; one that ended with 32 gives 32.
    error_ = code == 0 || code == STILL_ACTIVE ? WAIT_TIMEOUT : code;
  }
}

// The release comes before the wait, which would otherwise run its full 30 s on a program that
// still holds. After Kill the process has ended and the wait returns at once.
HoldingProgram::~HoldingProgram() {
  ::SetEvent(release_);
  if (process_.hProcess != nullptr) {
    ::WaitForSingleObject(process_.hProcess, 30000);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
  }
  ::CloseHandle(ready_);
  ::CloseHandle(release_);
}

// Ends the program without signalling release_, so it gets no chance to let go in its own way. The
// handles stay open for the destructor.
void HoldingProgram::Kill() {
  if (process_.hProcess == nullptr) return;
  ::TerminateProcess(process_.hProcess, ERROR_PROCESS_ABORTED);
  // The process counts as ended once the system has closed its handles.
  ::WaitForSingleObject(process_.hProcess, 30000);
}

namespace {

const char* ShareWord(FileHolder::Share share) {
  switch (share) {
    case FileHolder::Share::kNone:
      return "none";
    case FileHolder::Share::kRead:
      return "read";
    case FileHolder::Share::kReadWrite:
      return "read-write";
    case FileHolder::Share::kAll:
      return "all";
  }
  return "";
}

}  // namespace

// The base class appends the two event names, so the program gets the name, the access, the share,
// then ready and release.
FileHolder::FileHolder(const std::string& name, Access access, Share share)
    : HoldingProgram("hold_file.exe", "\"" + name + "\" " +
                                          (access == Access::kWrite ? "write" : "read") + " " +
                                          ShareWord(share)) {}

LockHolder::LockHolder(const std::string& name)
    : HoldingProgram("hold_lock.exe", "\"" + name + "\"") {}

// Gives the name back unchanged on failure, as for a file that does not exist, so a caller can
// compare the two to see whether there is a short name.
std::string ShortName(const std::string& name) {
  char buffer[MAX_PATH];
  const DWORD length = ::GetShortPathNameA(name.c_str(), buffer, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? name : std::string(buffer, length);
}

OtherDrive::OtherDrive(const std::string& folder) {
  // A spelling reaches the folder when it shows a file just made there.
  const FolderMark mark(folder);
  // Without the mark no spelling could be proved, so folder_ stays empty.
  if (!mark.Made()) return;
  const auto reaches = [&](const std::string& spelling) { return mark.Reaches(spelling); };

  const DWORD drives = ::GetLogicalDrives();
  // Tries the first free letter from Y down to E and no other, even if defining it fails. Bit 0 of
  // the mask stands for A: with Y (bit 24) taken and X (bit 23) free, X is the one.
  for (char letter = 'Y'; letter > 'D'; --letter) {
    if ((drives & (1u << (letter - 'A'))) != 0) continue;
    const std::string drive{letter, ':'};
    if (::DefineDosDeviceA(0, drive.c_str(), folder.c_str())) {
      if (reaches(drive)) {
        // Kept apart from folder_, which may also be a Wine spelling with no definition to remove.
        defined_ = drive;
        folder_ = drive;
      } else {
        ::DefineDosDeviceA(DDD_REMOVE_DEFINITION, drive.c_str(), nullptr);
      }
    }
    break;
  }
  // Wine keeps its drives as links in the prefix (dosdevices\c: to drive_c)
  // and takes no new one at run time; its drive Z: is the Unix root.
  std::string unix_prefix;
  const std::string prefix = WinePrefix(&unix_prefix);
  if (folder_.empty() && !prefix.empty() && folder.size() > 2 &&
      (folder.starts_with("C:") || folder.starts_with("c:"))) {
    // C:\tmp\log becomes the prefix followed by \drive_c\tmp\log.
    const std::string spelling = prefix + "\\drive_c" + folder.substr(2);
    if (reaches(spelling)) folder_ = spelling;
  }
}

OtherDrive::~OtherDrive() {
  if (!defined_.empty()) ::DefineDosDeviceA(DDD_REMOVE_DEFINITION, defined_.c_str(), nullptr);
}

std::string UncFolder(const std::string& folder) {
  // Only an absolute name with a drive letter can be turned into a share's name.
  if (folder.size() < 3 || folder[1] != ':' || folder[2] != '\\') return "";
  const FolderMark mark(folder);
  // C:\tmp becomes \\localhost\C$\tmp, by the drive's administrative share.
  const std::string spelling = "\\\\localhost\\" + folder.substr(0, 1) + "$" + folder.substr(2);
  if (mark.Reaches(spelling)) return spelling;
  // Wine takes \\SERVER\SHARE to where its prefix's link
  // dosdevices/unc/SERVER/SHARE leads. The link stays for the prefix's life,
  // as tests that run side by side may be using it.
  std::string unix_prefix;
  if (WinePrefix(&unix_prefix).empty()) return "";
  std::string drive = folder.substr(0, 1);
  ::CharLowerBuffA(drive.data(), 1);
  const std::string servers = unix_prefix + "/dosdevices/unc/localhost";
  RunUnixProgram("Z:\\bin\\mkdir -p \"" + servers + "\"");
  // The target is relative to the link's folder: from dosdevices/unc/localhost, ../../c: is
  // dosdevices/c:. With -n a link already there is replaced, not followed into the drive.
  RunUnixProgram("Z:\\bin\\ln -sfn ../../" + drive + ": \"" + servers + "/" + drive + "$\"");
  return mark.Reaches(spelling) ? spelling : "";
}

ChildProgram::ChildProgram(const std::string& program, const std::string& arguments)
    : ChildProgram(program, arguments, Streams{}) {}

ChildProgram::ChildProgram(const std::string& program, const std::string& arguments,
                           const Streams& streams) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE write_end = nullptr, input_read = nullptr, input_write = nullptr;
  if (!::CreatePipe(&output_, &write_end, &inherit, 0)) {
    throw std::runtime_error("no pipe for " + program);
  }
  ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
  if (streams.input && !::CreatePipe(&input_read, &input_write, &inherit, 0)) {
    ::CloseHandle(write_end);
    throw std::runtime_error("no input pipe for " + program);
  }
  // If the child inherited this end too, it would hold its own input open and never read to its
  // end.
  if (streams.input) ::SetHandleInformation(input_write, HANDLE_FLAG_INHERIT, 0);
  HANDLE input_file = INVALID_HANDLE_VALUE;
  // Text for the input goes before a file; with neither, the child shares the test program's own
  // input.
  if (!streams.input && !streams.input_file.empty()) {
    input_file = ::CreateFileA(streams.input_file.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (input_file == INVALID_HANDLE_VALUE) {
      ::CloseHandle(write_end);
      throw std::runtime_error("cannot open " + streams.input_file + " for " + program);
    }
  }
  STARTUPINFOA startup{};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  startup.hStdError = streams.errors_in_output ? write_end : ::GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = streams.input                        ? input_read
                      : input_file != INVALID_HANDLE_VALUE ? input_file
                                                           : ::GetStdHandle(STD_INPUT_HANDLE);
  // The child now has its own copy of write_end. The one here must be closed, or the reading in
  // Finish would never come to an end.
  const bool started =
      StartBeside(program, arguments, startup, /*inherit_handles=*/true, &process_);
  ::CloseHandle(write_end);
  if (input_file != INVALID_HANDLE_VALUE) ::CloseHandle(input_file);
  if (streams.input) {
    ::CloseHandle(input_read);
    // The text fits the pipe's buffer; closing the pipe ends the input.
    DWORD written = 0;
    if (started && !streams.input->empty()) {
      ::WriteFile(input_write, streams.input->data(), static_cast<DWORD>(streams.input->size()),
                  &written, nullptr);
    }
    ::CloseHandle(input_write);
  }
  // Thrown only now, when the ends meant for the child are closed.
  if (!started) throw std::runtime_error("cannot start " + program + " " + arguments);
}

ChildProgram::~ChildProgram() {
  if (process_.hProcess != nullptr) {
    ::WaitForSingleObject(process_.hProcess, 120000);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
  }
  ::CloseHandle(output_);
}

// Reads before it waits: a program with more output than the pipe holds stops until someone reads,
// and would not end. A second call finds the pipe at its end and gives an empty output with the
// same code.
ChildProgram::Ending ChildProgram::Finish() {
  Ending ending;
  char buffer[4096];
  DWORD got = 0;
  // The pipe ends when the program does.
  while (::ReadFile(output_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    ending.output.append(buffer, got);
  }
  if (::WaitForSingleObject(process_.hProcess, 120000) != WAIT_OBJECT_0) {
    throw std::runtime_error("a program beside the tests did not end");
  }
  if (!::GetExitCodeProcess(process_.hProcess, &ending.code)) {
    throw std::runtime_error("a program beside the tests left no exit code");
  }
  return ending;
}

// For programs whose code must be 0; a caller that wants to look at another code, or at the output
// beside it, uses Finish.
std::string ChildProgram::Output() {
  Ending ending = Finish();
  if (ending.code != 0) {
    throw std::runtime_error("a program beside the tests ended with " +
                             std::to_string(ending.code));
  }
  return std::move(ending.output);
}

}  // namespace win32_test
