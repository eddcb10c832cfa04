#include "entry_texts.h"

#include <algorithm>

#include "protokoll/entry_text.h"

namespace protokoll_cli {

EntryTexts::EntryTexts(std::string_view ansi, std::size_t line_length)
    : kept_(ansi), line_length_(line_length) {
  if (std::all_of(ansi.begin(), ansi.end(), protokoll::IsKeptInEntry)) return;
  filtered_.reserve(ansi.size());
  std::copy_if(ansi.begin(), ansi.end(), std::back_inserter(filtered_), protokoll::IsKeptInEntry);
  kept_ = filtered_;
}

std::size_t EntryTexts::Count() const {
  return kept_.empty() ? 1 : (kept_.size() + line_length_ - 1) / line_length_;
}

std::string_view EntryTexts::operator[](std::size_t index) const {
  return kept_.substr(std::min(index * line_length_, kept_.size()), line_length_);
}

bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace protokoll_cli
