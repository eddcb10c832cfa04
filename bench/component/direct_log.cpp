#include "direct_log.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace protokoll_bench {
namespace {

constexpr std::size_t kLineRoom = 300;

// The local time now, formatted by `format`; returns the length.
std::size_t FormatNow(char* out, const char* format) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return std::strftime(out, 16, format, &local);
}

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  return ::write(fd, bytes, size) == static_cast<ssize_t>(size);
}

bool WriteEntry(int fd, std::string_view text) {
  char line[kLineRoom];
  return WriteAll(fd, line, FormatEntryLine(line, text));
}

bool IsFile(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

// One query that asks for `mask` only; false when it fails.
bool Query(int fd, unsigned mask, struct statx* info) {
  return ::statx(fd, "", AT_EMPTY_PATH, mask, info) == 0;
}

}  // namespace

std::size_t FormatEntryLine(char* out, std::string_view text) {
  char* end = out;
  *end++ = ' ';
  end += FormatNow(end, "%d.%m.%y");
  end = Put(end, " | ");
  end += FormatNow(end, "%H:%M:%S");
  end = Put(end, " | ");
  end = Put(end, text);
  end = Put(end, "\r\n");
  return static_cast<std::size_t>(end - out);
}

bool DirectLog::Write(std::string_view text) {
  const int fd = ::open(files_.log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT && Start(kCreated, text);
  struct statx info;
  if (!Query(fd, STATX_SIZE, &info)) {
    ::close(fd);
    return false;
  }
  if (static_cast<std::int64_t>(info.stx_size) >= count_) {
    return ::close(fd) == 0 && Rotate(text);
  }
  const bool written = WriteEntry(fd, text);
  // Another writer's rotation would show as a file without a name.
  const bool named = Query(fd, STATX_NLINK, &info) && info.stx_nlink > 0;
  return ::close(fd) == 0 && written && named;
}

bool DirectLog::Rotate(std::string_view text) {
  const char* backup = files_.backup.c_str();
  if (IsFile(backup) && ::unlink(backup) != 0) return false;
  if (::renameat2(AT_FDCWD, files_.log.c_str(), AT_FDCWD, backup, RENAME_NOREPLACE) != 0) {
    return false;
  }
  return Start(kRotated, text);
}

bool DirectLog::Start(std::string_view fixed_entry, std::string_view text) {
  const int fd =
      ::open(files_.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = true;
  for (const std::string_view header_line : kHeader) {
    char line[kLineRoom];
    char* end = Put(Put(line, header_line), "\r\n");
    written = written && WriteAll(fd, line, static_cast<std::size_t>(end - line));
  }
  written = written && WriteEntry(fd, fixed_entry) && WriteEntry(fd, text);
  return ::close(fd) == 0 && written;
}

}  // namespace protokoll_bench
