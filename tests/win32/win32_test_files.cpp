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
  std::string command = "\"" + ProgramDirectory() + "\\hold_file.exe\" \"" + name + "\" " +
                        (access == Access::kWrite ? "write" : "read") + " " +
                        (share == Share::kReadWrite ? "read-write" : "read") + " " + tag +
                        "-ready " + tag + "-release";
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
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

}  // namespace win32_test
