// Windows-1252 text to UTF-8 and back.
#include <gtest/gtest.h>

#include <string>

#include "named_cases.h"
#include "protokoll/rtl/text.h"

namespace {

using protokoll_test::PrintTo;

TEST(Text, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(rtl::AnsiFromUtf8(rtl::Utf8FromAnsi(all)), all);
}

struct Encoding {
  std::string ansi;
  std::string utf8;
};

void PrintTo(const Encoding& e, std::ostream* out) {
  *out << ::testing::PrintToString(e.utf8);
}

class TextEncoding : public ::testing::TestWithParam<Encoding> {};

TEST_P(TextEncoding, IsTheCharactersUtf8) {
  EXPECT_EQ(rtl::Utf8FromAnsi(GetParam().ansi), GetParam().utf8);
  EXPECT_EQ(rtl::AnsiFromUtf8(GetParam().utf8), GetParam().ansi);
}

INSTANTIATE_TEST_SUITE_P(Characters, TextEncoding,
                         ::testing::Values(Encoding{"A", "A"},
                                           Encoding{"\x80", "\xE2\x82\xAC"},  // euro sign
                                           Encoding{"\x8A", "\xC5\xA0"},      // S caron
                                           Encoding{"\x99", "\xE2\x84\xA2"},  // trade mark
                                           Encoding{"\x9F", "\xC5\xB8"},      // Y diaeresis
                                           Encoding{"\x81", "\xC2\x81"},  // undefined: C1 control
                                           Encoding{"\xA0", "\xC2\xA0"},
                                           Encoding{"\xE4", "\xC3\xA4"},  // a umlaut
                                           Encoding{"\xFF", "\xC3\xBF"},
                                           Encoding{"Gr\xFC\xDF"
                                                    "e",
                                                    "Gr\xC3\xBC\xC3\x9F"
                                                    "e"}));

struct Conversion {
  const char* name;
  std::string utf8;
  std::string ansi;
};

class AnsiFromUtf8 : public ::testing::TestWithParam<Conversion> {};

TEST_P(AnsiFromUtf8, PutsAQuestionMarkWhereNoByteFits) {
  EXPECT_EQ(rtl::AnsiFromUtf8(GetParam().utf8), GetParam().ansi);
}

INSTANTIATE_TEST_SUITE_P(
    Missing, AnsiFromUtf8,
    ::testing::Values(Conversion{"A macron", "a\xC4\x80z", "a?z"},
                      Conversion{"a Chinese character",
                                 "a\xE4\xB8\xAD"
                                 "z",
                                 "a?z"},
                      Conversion{"a character outside the BMP", "a\xF0\x9F\x98\x80z", "a?z"},
                      Conversion{"a C1 control that 1252 defines", "\xC2\x80", "?"}));

// Each byte that starts no well-formed sequence becomes one '?'; what follows
// it is read anew.
INSTANTIATE_TEST_SUITE_P(
    Malformed, AnsiFromUtf8,
    ::testing::Values(Conversion{"a lone continuation byte", "a\x80z", "a?z"},
                      Conversion{"a byte never used in UTF-8", "a\xFFz", "a?z"},
                      Conversion{"a lead byte without continuation",
                                 "\xC3"
                                 "A",
                                 "?A"},
                      Conversion{"a sequence cut at the end", "a\xE2\x82", "a??"},
                      Conversion{"an overlong slash", "\xC0\xAF", "??"},
                      Conversion{"an overlong NUL", "\xC0\x80", "??"},
                      Conversion{"an overlong u umlaut", "\xE0\x83\xBC", "???"},
                      Conversion{"an overlong four-byte A", "\xF0\x80\x81\x81", "????"},
                      Conversion{"a five-byte lead", "\xF8\x88\x80\x80\x80", "?????"}));

}  // namespace
