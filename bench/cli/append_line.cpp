// The least a program does to write one dated log line, in plain C calls: it
// takes the user's locale, reads the clock, formats the local date and time,
// then opens the file for appending (creating it), writes the line in one
// write and closes it. The yardstick for the start of protokoll TEXT.
//   append_line FILE TEXT
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::setlocale(LC_ALL, "");
  char line[4096];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::size_t size = std::strftime(line, 64, " %x | %X | ", &local);
  const std::size_t text = std::strlen(argv[2]);
  if (size == 0 || text > sizeof line - size - 2) return 1;
  std::memcpy(line + size, argv[2], text);
  size += text;
  line[size++] = '\r';
  line[size++] = '\n';
  const int fd = ::open(argv[1], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return 1;
  const bool written = ::write(fd, line, size) == static_cast<ssize_t>(size);
  return ::close(fd) == 0 && written ? 0 : 1;
}
