// Fonts of the Win32 back end: CreateFontW for a TFont, its line height as
// GetTextMetricsW measures it on the screen, and the resolution of the screen
// and of a window.
#include <map>
#include <string>
#include <string_view>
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

// The TrueType face of a bitmap font's design and metrics, which has every
// size: MS Sans Serif has a few (13, 16, 20 ... pixel lines), so at 120 dpi
// and above its text comes out smaller than the resolution asks.
std::wstring_view ScalableFaceOf(std::string_view face) {
  return face == "MS Sans Serif" ? L"Microsoft Sans Serif" : L"";
}

HFONT Create(const FontKey& key, const std::wstring& face) {
  // A negative height is the character height, as the stored description has
  // it. The texts are Windows-1252, so the font's Western character set, not
  // the one of the system's code page: under 1251 "MS Sans Serif" would be its
  // Cyrillic face, which has no umlauts.
  return ::CreateFontW(std::get<0>(key), 0, 0, 0, std::get<2>(key) ? FW_BOLD : FW_NORMAL,
                       std::get<3>(key), std::get<4>(key), std::get<5>(key), ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

TEXTMETRICW MetricsOf(HFONT font) {
  const HDC screen = ::GetDC(nullptr);
  const HGDIOBJ before = ::SelectObject(screen, font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(screen, &metrics);
  ::SelectObject(screen, before);
  ::ReleaseDC(nullptr, screen);
  return metrics;
}

// Whether the system gave the font the height asked for: the character height
// for a negative one, the line height for a positive one.
bool HasHeight(HFONT font, int height) {
  const TEXTMETRICW metrics = MetricsOf(font);
  if (height < 0) return metrics.tmHeight - metrics.tmInternalLeading == -height;
  return height == 0 || metrics.tmHeight == height;
}

// GetDpiForWindow, which user32 has from Windows 10 1607 on: looked up once.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
GetDpiForWindowFunction GetDpiForWindowOrNull() {
  static const auto function = reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return function;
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
  HFONT handle = Create(key, WideFromAnsi(font.Name()));
  // Where the bitmap font lacks the size, its TrueType face in its place; a
  // size it has stays the bitmap's, drawn as the design was.
  if (const std::wstring_view scalable = ScalableFaceOf(font.Name());
      !scalable.empty() && !HasHeight(handle, font.Height())) {
    ::DeleteObject(handle);
    handle = Create(key, std::wstring(scalable));
  }
  fonts.emplace(key, handle);
  return handle;
}

int LineHeight(const TFont& font) {
  return MetricsOf(FontFor(font)).tmHeight;
}

int ScreenPixelsPerInch() {
  const HDC screen = ::GetDC(nullptr);
  const int pixels = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return pixels > 0 ? pixels : 96;
}

int WindowPixelsPerInch(HWND window) {
  if (const GetDpiForWindowFunction get_dpi = GetDpiForWindowOrNull()) {
    if (const UINT dpi = get_dpi(window); dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenPixelsPerInch();
}

}  // namespace forms::win32
