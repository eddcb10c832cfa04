// The reason of a failure on Linux: the folder and the log as stat(2) and
// access(2) see them, in strerror's words and the errno.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "failure_messages.h"

namespace protokoll_cli {
namespace {

Reason Of(Cause cause, int error, std::string about = {}) {
  return {cause, std::move(about),
          std::string(std::strerror(error)) + " (" + std::to_string(error) + ")"};
}

std::string FolderOf(const std::string& log) {
  const std::size_t slash = log.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return log.substr(0, slash);
}

}  // namespace

Reason FindReason(const std::string& log, int io_result) {
  // The run-time layer gives Windows' numbers: ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL.
  if (io_result == 112 || io_result == 39) return Of(Cause::kDiskFull, ENOSPC);
  const std::string folder = FolderOf(log);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    const int error = errno;
    switch (error) {
      case ENOENT:
        return Of(Cause::kFolderMissing, error, folder);
      case ENOTDIR:
        return Of(Cause::kNotAFolder, error, folder);
      case ENAMETOOLONG:
        return Of(Cause::kNameTooLong, error, folder);
      case EACCES:
        return Of(Cause::kFolderNotWritable, error, folder);
      default:
        return Of(Cause::kUnknown, error, folder);
    }
  }
  if (!S_ISDIR(info.st_mode)) return Of(Cause::kNotAFolder, ENOTDIR, folder);
  if (::stat(log.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Of(Cause::kLogIsAFolder, EISDIR);
    // A file without write bits the run-time layer refuses to root too.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return Of(Cause::kLogNotWritable, EACCES);
    if (::access(log.c_str(), W_OK) != 0) return Of(Cause::kLogNotWritable, errno);
    return {};
  }
  if (errno == ENAMETOOLONG) return Of(Cause::kNameTooLong, ENAMETOOLONG);
  if (errno == ENOENT && ::access(folder.c_str(), W_OK | X_OK) != 0) {
    return Of(Cause::kFolderNotWritable, errno, folder);
  }
  // A new log whose first lines found no room.
  struct statvfs space {};
  if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) {
    return Of(Cause::kDiskFull, ENOSPC);
  }
  return {};
}

std::string LastWriteFailure() {
  return std::strerror(errno);
}

}  // namespace protokoll_cli
