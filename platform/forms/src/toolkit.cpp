// The toolkit in use, and what every toolkit shares. Production code and tests
// go through the same pointer; nullptr stands for the windowing system's own
// back end.
#include "forms/toolkit.h"

#include <cstdlib>

#include "forms/form.h"

namespace forms {
namespace {

Toolkit* installed_toolkit = nullptr;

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

Toolkit& CurrentToolkit() {
  return installed_toolkit ? *installed_toolkit : SystemToolkit();
}

Toolkit* SetToolkit(Toolkit* toolkit) {
  Toolkit* before = installed_toolkit;
  installed_toolkit = toolkit;
  return before;
}

std::string Toolkit::ModuleName() {
  std::string name = ModuleFileName();
  const std::size_t last_delimiter = name.find_last_of(PathDelimiters());
  if (last_delimiter != std::string::npos) name.erase(0, last_delimiter + 1);
  return name;
}

std::string Toolkit::LowerCase(std::string_view text) const {
  std::string lower(text);
  for (char& c : lower) c = LowerCase1252(c);
  return lower;
}

int Toolkit::TextHeight(const TFont& font) {
  const int height = font.Height();
  return height < 0 ? (-height * 13 + 5) / 11 : height;
}

}  // namespace forms
