// The Win32 back end's text under a system code page other than Windows-1252
// (CTest runs this under Wine's Cyrillic one, 1251): the class library's
// Windows-1252 text goes to the windows in UTF-16 and comes back by the rule
// of typed text on Linux (rtl::AnsiFromUtf8), and the title's lower case is
// Windows-1252's as well.
#include <gtest/gtest.h>

#include <string>

#include "forms/toolkit.h"
#include "named_cases.h"
#include "protokoll/rtl/text.h"
#include "recording_toolkit.h"
#include "win32_backend.h"

namespace {

using forms::win32::AnsiFromWide;
using forms::win32::WideFromAnsi;

class CyrillicCodePage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::GetACP(), 1251u) << "Wine takes the code page from LANG=ru_RU.UTF-8; "
                                    "scripts/install-deps.sh test generates that locale";
  }
};

TEST_F(CyrillicCodePage, TextGoesToTheWindowsAsWindows1252) {
  EXPECT_EQ(WideFromAnsi("L\xF6schen"), L"L\u00F6schen");
  EXPECT_EQ(WideFromAnsi("Protokolldateigr\xF6\xDF"
                         "e \x80"),
            L"Protokolldateigr\u00F6\u00DFe \u20AC");
  // The bytes that Windows-1252 leaves undefined, as Windows converts them.
  EXPECT_EQ(WideFromAnsi("\x81\x8D\x8F\x90\x9D"), L"\u0081\u008D\u008F\u0090\u009D");
}

TEST_F(CyrillicCodePage, EveryByteComesBackAsItWent) {
  std::string every;
  for (int code = 1; code < 256; ++code) every += static_cast<char>(code);
  const std::wstring wide = WideFromAnsi(every);
  EXPECT_EQ(wide.size(), every.size());
  EXPECT_EQ(AnsiFromWide(wide), every);
}

// What the user types, as the edit box holds it, and what the library gets:
// the bytes that rtl::AnsiFromUtf8 makes of the same text typed on Linux.
struct Typed {
  const char* name;
  std::wstring typed;
  std::string ansi;
};

class TypedText : public CyrillicCodePage, public ::testing::WithParamInterface<Typed> {};

TEST_P(TypedText, BecomesWindows1252AsOnLinux) {
  EXPECT_EQ(AnsiFromWide(GetParam().typed), GetParam().ansi);
}

INSTANTIATE_TEST_SUITE_P(
    Win32, TypedText,
    ::testing::Values(Typed{"umlauts_and_euro", L"Gr\u00FC\u00DFe 5\u20AC",
                            "Gr\xFC\xDF"
                            "e 5\x80"},
                      Typed{"letters_it_lacks", L"\u0416 \u03A9", "? ?"},
                      // WideCharToMultiByte would give its look-alike "a".
                      Typed{"no_best_fit", L"\u0101", "?"},
                      Typed{"one_mark_for_a_surrogate_pair", L"x\U0001F600y", "x?y"},
                      Typed{"lone_surrogate", std::wstring(L"a") + wchar_t(0xD800) + L"b", "a?b"},
                      Typed{"empty", L"", ""}),
    protokoll_test::CaseName());

TEST_F(CyrillicCodePage, TheTitlesLowerCaseIsWindows1252s) {
  std::string every;
  for (int code = 1; code < 256; ++code) every += static_cast<char>(code);
  // The recording toolkit has the class library's own rule for Windows-1252;
  // CharLowerBuffA would take 1251's ("\xA8", Cyrillic Io, would become
  // "\xB8").
  forms_test::RecordingToolkit windows_1252;
  EXPECT_EQ(forms::SystemToolkit().LowerCase(every), windows_1252.LowerCase(every));
}

}  // namespace
