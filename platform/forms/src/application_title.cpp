#include <string>
#include <string_view>

#include "forms/application.h"
#include "forms/toolkit.h"

namespace forms {
namespace {

// Lower case as Windows makes it for its Western code page (Windows-1252):
// A-Z, the accented capitals from 0xC0 (not the multiplication sign 0xD7),
// and the four capitals among 0x80-0x9F.
char LowerCase1252(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) {
    return static_cast<char>(byte + 0x20);
  }
  switch (byte) {
    case 0x8A:  // S caron
    case 0x8C:  // OE
    case 0x8E:  // Z caron
      return static_cast<char>(byte + 0x10);
    case 0x9F:  // Y diaeresis
      return static_cast<char>(0xFF);
    default:
      return c;
  }
}

}  // namespace

std::string LowerCaseWestern(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerCase1252(c);
  return lower;
}

std::string Toolkit::LowerCase(std::string_view text) const {
  return LowerCaseWestern(text);
}

// "C:\TOOLS\MY.LOG.TOOL.EXE" => "MY.LOG.TOOL.EXE" => "MY" => "My"
std::string TitleFromModuleFileName(
    std::string_view file_name, std::string_view delimiters,
    const std::function<std::string(std::string_view)>& lower_case) {
  const std::size_t last_delimiter = file_name.find_last_of(delimiters);
  if (last_delimiter != std::string_view::npos) file_name.remove_prefix(last_delimiter + 1);
  const std::string_view name = file_name.substr(0, file_name.find('.'));
  if (name.empty()) return {};
  return name.front() + lower_case(name.substr(1));
}

}  // namespace forms
