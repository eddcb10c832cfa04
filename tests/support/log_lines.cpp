#include "log_lines.h"

#include <iterator>

namespace protokoll_test {

std::optional<std::string_view> EntryTextOf(std::string_view line) {
  if (!line.starts_with(' ')) return std::nullopt;
  const std::size_t first = line.find(" | ");
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = line.find(" | ", first + 3);
  if (second == std::string_view::npos) return std::nullopt;
  return line.substr(second + 3);
}

std::string Joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size() && i < count; ++i) bytes += lines[i] + "\r\n";
  return bytes;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes);  // an unended last line shows as it is
      break;
    }
    lines.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

std::vector<std::string> EntryTextsAfterStart(std::string_view log_bytes) {
  std::vector<std::string> entries;
  const std::vector<std::string> lines = SplitLines(log_bytes);
  for (std::size_t i = std::size(kHeader) + 1; i < lines.size(); ++i) {
    entries.emplace_back(EntryTextOf(lines[i]).value_or("not an entry: " + lines[i]));
  }
  return entries;
}

}  // namespace protokoll_test
