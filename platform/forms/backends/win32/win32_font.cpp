// Fonts of the Win32 back end: CreateFontW for a TFont, and its line height as
// GetTextMetricsW measures it on the screen.
#include <map>
#include <string>
#include <tuple>

#include "forms/form.h"
#include "win32_backend.h"

namespace forms::win32 {
namespace {

using FontKey = std::tuple<int, std::string, bool, bool, bool, bool>;

bool HasStyle(const TFont& font, std::string_view style) {
  for (const auto& name : font.Style().names) {
    if (name == style) return true;
  }
  return false;
}

}  // namespace

HFONT FontFor(const TFont& font) {
  static std::map<FontKey, HFONT> fonts;
  const FontKey key{font.Height(),
                    font.Name(),
                    HasStyle(font, "fsBold"),
                    HasStyle(font, "fsItalic"),
                    HasStyle(font, "fsUnderline"),
                    HasStyle(font, "fsStrikeOut")};
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  // A negative height is the character height, as the stored description has
  // it. The texts are Windows-1252, so the font's Western character set, not
  // the one of the system's code page: under 1251 "MS Sans Serif" would be its
  // Cyrillic face, which has no umlauts.
  const HFONT handle = ::CreateFontW(
      font.Height(), 0, 0, 0, std::get<2>(key) ? FW_BOLD : FW_NORMAL, std::get<3>(key),
      std::get<4>(key), std::get<5>(key), ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
      DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, WideFromAnsi(font.Name()).c_str());
  fonts.emplace(key, handle);
  return handle;
}

int LineHeight(const TFont& font) {
  const HDC screen = ::GetDC(nullptr);
  const HGDIOBJ before = ::SelectObject(screen, FontFor(font));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(screen, &metrics);
  ::SelectObject(screen, before);
  ::ReleaseDC(nullptr, screen);
  return metrics.tmHeight;
}

int ScreenPixelsPerInch() {
  const HDC screen = ::GetDC(nullptr);
  const int pixels = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return pixels > 0 ? pixels : 96;
}

}  // namespace forms::win32
