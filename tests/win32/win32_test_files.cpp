#include "win32_test_files.h"

#include <atomic>
#include <stdexcept>
#include <vector>

namespace win32_test {
namespace {

std::atomic<unsigned> serial{0};

std::string UniqueSuffix() {
  return std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount()) + "-" +
         std::to_string(serial++);
}

std::string ProgramDirectory() {
  char buffer[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer, length);
  return path.substr(0, path.find_last_of('\\'));
}

// Starts `program` from beside the test program with `arguments`; false, with
// the reason in GetLastError, when it cannot be started.
bool StartBeside(const std::string& program, const std::string& arguments, STARTUPINFOA& startup,
                 bool inherit_handles, PROCESS_INFORMATION* process) {
  const std::string command = "\"" + ProgramDirectory() + "\\" + program + "\" " + arguments;
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  startup.cb = sizeof startup;
  return ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, inherit_handles, 0, nullptr,
                          nullptr, &startup, process);
}

}  // namespace

bool IsFile(const std::string& name) {
  const DWORD attributes = ::GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void SetReadOnly(const std::string& name, bool read_only) {
  if (!::SetFileAttributesA(name.c_str(),
                            read_only ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL)) {
    throw std::runtime_error("cannot change the attributes of " + name);
  }
}

FileHolder::FileHolder(const std::string& name, Access access, Share share) {
  const std::string tag = "protokoll-hold-" + UniqueSuffix();
  ready_ = ::CreateEventA(nullptr, TRUE, FALSE, (tag + "-ready").c_str());
  release_ = ::CreateEventA(nullptr, TRUE, FALSE, (tag + "-release").c_str());
  const std::string arguments = "\"" + name + "\" " +
                                (access == Access::kWrite ? "write" : "read") + " " +
                                (share == Share::kReadWrite ? "read-write" : "read") + " " + tag +
                                "-ready " + tag + "-release";
  STARTUPINFOA startup{};
  if (!StartBeside("hold_file.exe", arguments, startup, /*inherit_handles=*/false, &process_)) {
    error_ = ::GetLastError();
    return;
  }
  // Either the file is held, or the process has ended with the reason.
  const HANDLE waits[] = {ready_, process_.hProcess};
  if (::WaitForMultipleObjects(2, waits, FALSE, 30000) != WAIT_OBJECT_0) {
    DWORD code = WAIT_TIMEOUT;
    ::GetExitCodeProcess(process_.hProcess, &code);
    error_ = code == 0 || code == STILL_ACTIVE ? WAIT_TIMEOUT : code;
  }
}

FileHolder::~FileHolder() {
  ::SetEvent(release_);
  if (process_.hProcess != nullptr) {
    ::WaitForSingleObject(process_.hProcess, 30000);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
  }
  ::CloseHandle(ready_);
  ::CloseHandle(release_);
}

ProgramBeside::ProgramBeside(const std::string& program, const std::string& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&output_, &write_end, &inherit, 0)) {
    throw std::runtime_error("no pipe for " + program);
  }
  ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  const bool started =
      StartBeside(program, arguments, startup, /*inherit_handles=*/true, &process_);
  ::CloseHandle(write_end);
  if (!started) throw std::runtime_error("cannot start " + program + " " + arguments);
}

ProgramBeside::~ProgramBeside() {
  if (process_.hProcess != nullptr) {
    ::WaitForSingleObject(process_.hProcess, 120000);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
  }
  ::CloseHandle(output_);
}

std::string ProgramBeside::Output() {
  std::string output;
  char buffer[4096];
  DWORD got = 0;
  // The pipe ends when the program does.
  while (::ReadFile(output_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    output.append(buffer, got);
  }
  if (::WaitForSingleObject(process_.hProcess, 120000) != WAIT_OBJECT_0) {
    throw std::runtime_error("a program beside the tests did not end");
  }
  DWORD code = 0;
  if (!::GetExitCodeProcess(process_.hProcess, &code) || code != 0) {
    throw std::runtime_error("a program beside the tests ended with " + std::to_string(code));
  }
  return output;
}

}  // namespace win32_test
