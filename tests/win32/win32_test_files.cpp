#include "win32_test_files.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace win32_test {
namespace {

std::atomic<unsigned> serial{0};

std::string UniqueSuffix() {
  return std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount()) + "-" +
         std::to_string(serial++);
}

// Deletes a tree depth first, clearing read-only attributes on the way.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA found;
  const HANDLE search = ::FindFirstFileA((path + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string leaf = found.cFileName;
      if (leaf == "." || leaf == "..") continue;
      const std::string child = path + "\\" + leaf;
      ::SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        ::DeleteFileA(child.c_str());
      }
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
  }
  ::RemoveDirectoryA(path.c_str());
}

std::string ProgramDirectory() {
  char buffer[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer, length);
  return path.substr(0, path.find_last_of('\\'));
}

}  // namespace

TempDir::TempDir() {
  char base[MAX_PATH];
  const DWORD length = ::GetTempPathA(MAX_PATH, base);
  if (length == 0 || length >= MAX_PATH) throw std::runtime_error("no temporary folder");
  path_ = std::string(base, length) + "protokoll-" + UniqueSuffix();
  if (!::CreateDirectoryA(path_.c_str(), nullptr)) {
    throw std::runtime_error("cannot create " + path_);
  }
}

TempDir::~TempDir() {
  RemoveTree(path_);
}

std::string TempDir::Name(std::string_view leaf) const {
  return path_ + "\\" + std::string(leaf);
}

std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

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
