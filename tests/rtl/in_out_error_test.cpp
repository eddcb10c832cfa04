// EInOutError: the message the user sees for each I/O result, in Windows-1252.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "protokoll/rtl/exceptions.h"

namespace {

struct MessageCase {
  int code;
  std::string message;

  friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << "code " << c.code; }
};

class InOutErrorMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(InOutErrorMessage, IsTheTextForItsCode) {
  const rtl::EInOutError error(GetParam().code);
  EXPECT_EQ(error.Message(), GetParam().message);
  EXPECT_EQ(error.ErrorCode(), GetParam().code);
  EXPECT_EQ(rtl::InOutErrorMessage(GetParam().code), GetParam().message);
}

// \xFC u-umlaut, \xF6 o-umlaut, \xE4 a-umlaut.
INSTANTIATE_TEST_SUITE_P(
    KnownCodes, InOutErrorMessage,
    ::testing::Values(MessageCase{2, "Datei nicht gefunden"},
                      MessageCase{3, "Ung\xFCltiger Dateiname"},
                      MessageCase{4,
                                  "Zu viele Dateien ge\xF6"
                                  "ffnet"},
                      MessageCase{5, "Dateizugriff verweigert"},
                      MessageCase{100, "Lesen nach Dateiende (EOF)"},
                      MessageCase{101, "Kapazit\xE4t der Diskette/Festplatte ersch\xF6pft"},
                      MessageCase{106, "Ung\xFCltige numerische Eingabe"}));

INSTANTIATE_TEST_SUITE_P(
    OtherCodes, InOutErrorMessage,
    ::testing::Values(MessageCase{1, "I/O-Fehler 1"}, MessageCase{6, "I/O-Fehler 6"},
                      MessageCase{31, "I/O-Fehler 31"}, MessageCase{102, "I/O-Fehler 102"},
                      MessageCase{103, "I/O-Fehler 103"}, MessageCase{112, "I/O-Fehler 112"},
                      MessageCase{183, "I/O-Fehler 183"}, MessageCase{-1, "I/O-Fehler -1"}));

TEST(InOutError, IsAnExceptionNamedEInOutError) {
  try {
    throw rtl::EInOutError(112);
  } catch (const rtl::Exception& error) {
    EXPECT_EQ(error.ClassName(), "EInOutError");
    EXPECT_STREQ(error.what(), "I/O-Fehler 112");
  }
}

}  // namespace
