#include "entry_texts.h"

#include <algorithm>

namespace protokoll_cli {

std::string KeptCharacters(std::string_view ansi) {
  std::string kept;
  kept.reserve(ansi.size());
  for (const char c : ansi) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code <= 0x80) kept += c;
  }
  return kept;
}

std::vector<std::string> EntryTexts(std::string_view ansi, std::size_t line_length) {
  const std::string kept = KeptCharacters(ansi);
  if (kept.size() <= line_length) return {kept};
  std::vector<std::string> texts;
  for (std::size_t at = 0; at < kept.size(); at += line_length) {
    texts.push_back(kept.substr(at, line_length));
  }
  return texts;
}

bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace protokoll_cli
