// Text between the class library and the system's windows. The library's text
// is Windows-1252 whatever code page the system runs in, so it goes to the
// windows as UTF-16, converted from code page 1252 itself, never from the
// system's ANSI code page: "L\xF6schen" shows its o umlaut under 1251 too,
// where the byte 0xF6 is a Cyrillic letter.
#include <string>

#include "protokoll/rtl/text.h"
#include "win32_backend.h"

namespace forms::win32 {
namespace {

constexpr UINT kWindows1252 = 1252;

}  // namespace

std::wstring WideFromAnsi(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int size = static_cast<int>(ansi.size());
  std::wstring wide(static_cast<std::size_t>(size), L'\0');  // one character per byte
  const int length = ::MultiByteToWideChar(kWindows1252, 0, ansi.data(), size, wide.data(), size);
  wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return wide;
}

// Through UTF-8, so that what the user types becomes Windows-1252 by the very
// rule of the Linux build, rtl::AnsiFromUtf8, not by WideCharToMultiByte's to
// 1252, which puts "best fit" look-alikes in place of missing characters ('a'
// for U+0101, a with macron). A lone surrogate becomes U+FFFD on the way to
// UTF-8.
std::string AnsiFromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int needed =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), needed, nullptr, nullptr);
  return rtl::AnsiFromUtf8(utf8);
}

}  // namespace forms::win32
