#include "log_file_checks.h"

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "log_lines.h"

namespace fuzz {
namespace {

constexpr std::size_t kHeaderLines = std::size(protokoll_test::kHeader);
constexpr std::size_t kMostText = 255;  // the greatest Linelength

// The lines without their CR LF; false when a CR or an LF stands alone or the
// last line has no end.
bool SplitWholeLines(std::string_view bytes, std::vector<std::string_view>& lines) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos || bytes.substr(end, 2) != "\r\n") return false;
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return true;
}

bool IsKept(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 0x20 && code <= 0x80;
}

}  // namespace

std::string LogFileFault(std::string_view bytes) {
  std::vector<std::string_view> lines;
  if (!SplitWholeLines(bytes, lines)) return "a line without its CR LF";
  if (lines.size() <= kHeaderLines) return "shorter than a header and the fixed entry";
  for (std::size_t i = 0; i < kHeaderLines; ++i) {
    if (lines[i] != protokoll_test::kHeader[i])
      return "header line " + std::to_string(i + 1) + " differs";
  }
  const auto fixed = protokoll_test::EntryTextOf(lines[kHeaderLines]);
  if (!fixed || (*fixed != protokoll_test::kCreated && *fixed != protokoll_test::kRotated)) {
    return "the header is not followed by the fixed entry";
  }
  for (std::size_t i = kHeaderLines; i < lines.size(); ++i) {
    const auto text = protokoll_test::EntryTextOf(lines[i]);
    if (!text) return "line " + std::to_string(i + 1) + " is no entry";
    if (text->empty() || text->size() > kMostText) {
      return "line " + std::to_string(i + 1) + ": an entry text of " +
             std::to_string(text->size()) + " characters";
    }
    for (const char c : *text) {
      if (!IsKept(c)) return "line " + std::to_string(i + 1) + ": a character the text drops";
    }
  }
  return {};
}

std::string_view LastEntryText(std::string_view bytes) {
  if (!bytes.ends_with("\r\n")) return {};
  bytes.remove_suffix(2);
  const std::size_t start = bytes.find_last_of("\r\n");
  const std::string_view line = start == std::string_view::npos ? bytes : bytes.substr(start + 1);
  return protokoll_test::EntryTextOf(line).value_or(std::string_view());
}

}  // namespace fuzz
