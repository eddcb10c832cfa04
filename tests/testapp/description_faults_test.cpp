// The window's own description with one setting spoiled where the message
// rests on the window's own tables: the types of its handlers and of the log
// component's properties. The reader names the object and the setting, and
// reads no further; its messages for names that no table holds are the
// reader's own, shown on its test classes.
#include <gtest/gtest.h>

#include <string>

#include "form1.h"
#include "named_cases.h"
#include "protokoll/classes/description_reader.h"
#include "protokoll/rtl/resources.h"

namespace testapp_test {
namespace {

using protokoll_test::PrintTo;

struct FaultRow {
  const char* name;
  const char* stored;   // a line of the description as it is
  const char* spoiled;  // what takes its place
  const char* message;
};
class DescriptionFaults : public ::testing::TestWithParam<FaultRow> {};

TEST_P(DescriptionFaults, NameTheObjectAndTheSetting) {
  const auto description = rtl::FindResource("TFORM1", rtl::ResourceType::kData);
  ASSERT_TRUE(description.has_value());
  std::string text(*description);
  const std::size_t at = text.find(GetParam().stored);
  ASSERT_NE(at, std::string::npos) << GetParam().stored;
  text.replace(at, std::string_view(GetParam().stored).size(), GetParam().spoiled);

  TForm1 form(nullptr);
  try {
    classes::ReadComponent(form, text);
    FAIL() << "read without error";
  } catch (const classes::EReadError& error) {
    EXPECT_EQ(error.Message(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Form1, DescriptionFaults,
    ::testing::Values(FaultRow{"HandlerOfAButton", "OnError = Protokoll1Error",
                               "OnError = Button1Click",
                               "Fehler beim Lesen von Protokoll1.OnError: "
                               "Methode Button1Click passt nicht zum Typ TNotifyErrorEvent"},
                      FaultRow{"ErrorHandlerOnAButton", "OnClick = Button2Click",
                               "OnClick = Protokoll1Error",
                               "Fehler beim Lesen von Button2.OnClick: "
                               "Methode Protokoll1Error passt nicht zum Typ TNotifyEvent"},
                      FaultRow{"StringForABoolean", "Enabled = False", "Enabled = 'False'",
                               "Fehler beim Lesen von Protokoll1.Enabled: "
                               "ung\xFCltiger Wert f\xFCr den Typ Boolean"},
                      FaultRow{"NumberForAString", "Filename = 'PROTOKOL.TXT'", "Filename = 12",
                               "Fehler beim Lesen von Protokoll1.Filename: "
                               "ung\xFCltiger Wert f\xFCr den Typ String"},
                      FaultRow{"ByteOutOfRange", "Linelength = 57", "Linelength = 256",
                               "Fehler beim Lesen von Protokoll1.Linelength: "
                               "256 liegt au\xDF"
                               "erhalb des Bereichs 0..255 des Typs Byte"}),
    protokoll_test::CaseName());

}  // namespace
}  // namespace testapp_test
