// The reason of a failure on Windows: the folder and the log as
// GetFileAttributes sees them, in the system's message for the code.
#include <windows.h>

#include <string>
#include <utility>

#include "failure_messages.h"

namespace protokoll_cli {
namespace {

std::string SystemMessage(DWORD code) {
  char* buffer = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length > 0 && buffer != nullptr ? std::string(buffer, length) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (text.empty()) text = "error";
  return text + " (" + std::to_string(code) + ")";
}

Reason Of(Cause cause, DWORD code, std::string about = {}) {
  return {cause, std::move(about), SystemMessage(code)};
}

std::string FolderOf(const std::string& log) {
  const std::size_t separator = log.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  if (separator == 0 || (separator == 2 && log[1] == ':')) return log.substr(0, separator + 1);
  return log.substr(0, separator);
}

}  // namespace

Reason FindReason(const std::string& log, int io_result) {
  if (io_result == ERROR_DISK_FULL || io_result == ERROR_HANDLE_DISK_FULL) {
    return Of(Cause::kDiskFull, static_cast<DWORD>(io_result));
  }
  const std::string folder = FolderOf(log);
  const DWORD folder_attributes = ::GetFileAttributesA(folder.c_str());
  if (folder_attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    switch (error) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        return Of(Cause::kFolderMissing, error, folder);
      case ERROR_FILENAME_EXCED_RANGE:
        return Of(Cause::kNameTooLong, error, folder);
      case ERROR_ACCESS_DENIED:
        return Of(Cause::kFolderNotWritable, error, folder);
      default:
        return Of(Cause::kUnknown, error, folder);
    }
  }
  if ((folder_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return Of(Cause::kNotAFolder, ERROR_DIRECTORY, folder);
  }
  const DWORD log_attributes = ::GetFileAttributesA(log.c_str());
  if (log_attributes != INVALID_FILE_ATTRIBUTES) {
    if ((log_attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return Of(Cause::kLogIsAFolder, ERROR_ACCESS_DENIED);
    }
    if ((log_attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return Of(Cause::kLogNotWritable, ERROR_ACCESS_DENIED);
    }
  } else if (::GetLastError() == ERROR_FILENAME_EXCED_RANGE) {
    return Of(Cause::kNameTooLong, ERROR_FILENAME_EXCED_RANGE);
  }
  if (io_result == ERROR_ACCESS_DENIED || io_result == ERROR_SHARING_VIOLATION ||
      io_result == ERROR_LOCK_VIOLATION) {
    return Of(Cause::kLogNotWritable, static_cast<DWORD>(io_result));
  }
  return {};
}

std::string LastWriteFailure() {
  return SystemMessage(::GetLastError());
}

}  // namespace protokoll_cli
