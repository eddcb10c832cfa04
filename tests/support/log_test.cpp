#include "log_test.h"

#include <iterator>
#include <system_error>
#include <utility>

namespace protokoll_test {

std::string EntryLine(std::string_view text, std::string_view date, std::string_view time) {
  std::string line = " ";
  line.append(date).append(" | ").append(time).append(" | ").append(text);
  return line;
}

std::vector<std::string> NewLogLines(std::string_view fixed_entry, std::string_view text) {
  std::vector<std::string> lines(std::begin(kHeader), std::end(kHeader));
  lines.push_back(EntryLine(fixed_entry));
  lines.push_back(EntryLine(text));
  return lines;
}

std::string AnotherProgramsLines(std::size_t size) {
  std::string bytes;
  while (bytes.size() < size)
    bytes += "Zeile eines anderen Programms " + std::to_string(bytes.size()) + "\r\n";
  bytes.resize(size);
  return bytes;
}

bool EndsWithEntry(std::string_view bytes, std::string_view text) {
  const std::string tail = " | " + std::string(text) + "\r\n";
  return bytes.ends_with(tail);
}

LogTest::LogTest() {
  log_.SetPath(dir_.Name());
  log_.SetOnError([this](std::int32_t code) { codes_.push_back(code); });
  log_.SetEnabled(true);
}

bool LogTest::AppendUntil(std::uintmax_t size) {
  for (int i = 0; i < 100; ++i) {
    std::error_code error;
    if (std::filesystem::file_size(LogPath(), error) >= size && !error) return true;
    log_.SetText("Auffuellen");
  }
  return false;
}

std::vector<std::int32_t> LogTest::TakeCodes() {
  return std::exchange(codes_, {});
}

std::vector<std::int32_t> LogTest::Write(std::string_view text) {
  TakeCodes();
  log_.SetText(text);
  return TakeCodes();
}

}  // namespace protokoll_test
