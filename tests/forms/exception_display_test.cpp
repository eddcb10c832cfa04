// The default display of an exception that escapes an event handler.
#include <gtest/gtest.h>

#include <stdexcept>

#include "forms/application.h"
#include "protokoll/rtl/exceptions.h"
#include "recording_toolkit.h"

namespace {

using forms::MessageBoxKind;

class ExceptionDisplay : public testing::Test {
 protected:
  ExceptionDisplay() { forms::Application = &application_; }
  ~ExceptionDisplay() override { forms::Application = nullptr; }

  // Runs a handler that raises `exception` as the handling of one message.
  template <typename E>
  void Raise(const E& exception) {
    application_.Guard([&] { throw exception; });
  }

  forms_test::RecordingToolkit toolkit_{"C:\\TOOLS\\TESTAPP.EXE"};
  forms::TApplication application_;
};

TEST_F(ExceptionDisplay, ShowsAnIOErrorsMessageWithAFullStopInTheStopBox) {
  Raise(rtl::EInOutError(5));
  Raise(rtl::EInOutError(112));

  ASSERT_EQ(toolkit_.boxes.size(), 2u);
  EXPECT_EQ(toolkit_.boxes[0].text, "Dateizugriff verweigert.");
  EXPECT_EQ(toolkit_.boxes[1].text, "I/O-Fehler 112.");
  for (const auto& box : toolkit_.boxes) {
    EXPECT_EQ(box.caption, "Testapp");
    EXPECT_EQ(box.kind, MessageBoxKind::kStop);
  }
}

TEST_F(ExceptionDisplay, AppendsTheFullStopEvenAfterOne) {
  Raise(rtl::Exception("Ung\xFCltiger Wert."));
  Raise(rtl::Exception(""));
  Raise(std::runtime_error("kein Speicher"));

  ASSERT_EQ(toolkit_.boxes.size(), 3u);
  EXPECT_EQ(toolkit_.boxes[0].text, "Ung\xFCltiger Wert..");
  EXPECT_EQ(toolkit_.boxes[1].text, ".");
  EXPECT_EQ(toolkit_.boxes[2].text, "kein Speicher.");
  EXPECT_EQ(toolkit_.boxes[2].caption, "Testapp");
}

TEST_F(ExceptionDisplay, KeepsSilentAboutAnAbort) {
  Raise(rtl::EAbort("Abbruch"));
  EXPECT_TRUE(toolkit_.boxes.empty());
}

TEST_F(ExceptionDisplay, AbandonsTheRestOfTheHandlerAndGoesOnWithTheNextMessage) {
  std::vector<std::string> steps;
  application_.Guard([&] {
    steps.push_back("first handler starts");
    throw rtl::EInOutError(101);
    steps.push_back("first handler ends");
  });
  application_.Guard([&] { steps.push_back("next handler"); });

  EXPECT_EQ(steps, (std::vector<std::string>{"first handler starts", "next handler"}));
  ASSERT_EQ(toolkit_.boxes.size(), 1u);
  EXPECT_EQ(toolkit_.boxes[0].text, "Kapazit\xE4t der Diskette/Festplatte ersch\xF6pft.");
}

}  // namespace
