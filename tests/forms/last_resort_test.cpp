// The program entry's frame: the last resort for an exception that nothing
// caught, the exit code and the clean-up.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/application.h"
#include "named_cases.h"
#include "protokoll/classes/component.h"
#include "protokoll/rtl/exceptions.h"
#include "recording_toolkit.h"
#include "test_forms.h"

namespace {

using protokoll_test::PrintTo;

using forms::MessageBoxKind;

// "bei " is followed by the address in hexadecimal, one digit for each four
// bits of an address, then ".".
std::string AddressIn(const std::string& text) {
  const std::size_t at = text.find(" bei ");
  if (at == std::string::npos) return {};
  const std::size_t end = text.find(".\n", at);
  return text.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
}

std::string WithoutAddress(const std::string& text) {
  std::string copy = text;
  const std::string address = AddressIn(text);
  if (!address.empty()) copy.replace(copy.find(address), address.size(), "ADDRESS");
  return copy;
}

struct LastResortCase {
  const char* name;
  std::string_view module_name;
  std::string_view message;
  std::string_view text;  // with ADDRESS in place of the address
};

class LastResortTextRule : public testing::TestWithParam<LastResortCase> {};

TEST_P(LastResortTextRule, BuildsTheText) {
  const LastResortCase& c = GetParam();
  const std::string text = forms::LastResortText("EReadError", c.module_name, 0x40A1B2, c.message);
  EXPECT_EQ(WithoutAddress(text), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LastResortTextRule,
    testing::Values(
        LastResortCase{"AFullStopFollowsTheMessage", "TESTAPP.EXE", "Ung\xFCltiger Wert",
                       "Exception EReadError im Modul TESTAPP.EXE bei ADDRESS.\n"
                       "Ung\xFCltiger Wert."},
        LastResortCase{"AMessageEndingInAFullStopGetsNoOther", "TESTAPP.EXE", "Fertig.",
                       "Exception EReadError im Modul TESTAPP.EXE bei ADDRESS.\nFertig."},
        LastResortCase{"AnEmptyMessageStaysEmpty", "TESTAPP.EXE", "",
                       "Exception EReadError im Modul TESTAPP.EXE bei ADDRESS.\n"},
        LastResortCase{
            "TheModuleNameIsCutTo63Characters",
            std::string_view(
                "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ"),
            "x",
            "Exception EReadError im Modul "
            "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABC"
            " bei ADDRESS.\nx."}),
    protokoll_test::CaseName());

TEST(LastResortText, PrintsTheAddressInHexadecimalWithEveryDigit) {
  const std::string text = forms::LastResortText("Exception", "A.EXE", 0x40A1B2, "");
  const std::string expected = std::string(2 * sizeof(std::uintptr_t) - 6, '0') + "40A1B2";
  EXPECT_EQ(AddressIn(text), expected);
}

TEST(RunApplication, ShowsAnExceptionThatNothingCaughtAndEndsWithExitCode1) {
  forms_test::RecordingToolkit toolkit("C:\\TOOLS\\TESTAPP.EXE");

  const int exit_code = forms::RunApplication([] { throw rtl::EInOutError(2); });

  EXPECT_EQ(exit_code, 1);
  ASSERT_EQ(toolkit.boxes.size(), 1u);
  EXPECT_EQ(toolkit.boxes[0].caption, "Anwendungsfehler");
  EXPECT_EQ(toolkit.boxes[0].kind, MessageBoxKind::kApplicationError);
  EXPECT_EQ(WithoutAddress(toolkit.boxes[0].text),
            "Exception EInOutError im Modul TESTAPP.EXE bei ADDRESS.\nDatei nicht gefunden.");
  EXPECT_EQ(AddressIn(toolkit.boxes[0].text).size(), 2 * sizeof(std::uintptr_t));
  EXPECT_EQ(forms::Application, nullptr);
}

TEST(RunApplication, NamesAnExceptionFromOutsideTheSystemByItsCppClass) {
  forms_test::RecordingToolkit toolkit("C:\\TOOLS\\TESTAPP.EXE");

  const int exit_code = forms::RunApplication([] { throw std::out_of_range("zu weit"); });

  EXPECT_EQ(exit_code, 1);
  ASSERT_EQ(toolkit.boxes.size(), 1u);
  EXPECT_EQ(WithoutAddress(toolkit.boxes[0].text),
            "Exception std::out_of_range im Modul TESTAPP.EXE bei ADDRESS.\nzu weit.");
}

TEST(RunApplication, ShowsAMissingDescriptionAndNeverShowsTheWindow) {
  forms_test::RecordingToolkit toolkit("/opt/protokoll/bin/protokolltest", "\\/");
  forms_test::TMissingForm* form = nullptr;

  const int exit_code = forms::RunApplication([&] {
    forms::Application->Initialize();
    forms::Application->CreateForm(form);
    forms::Application->Run();
  });

  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(form, nullptr);
  ASSERT_EQ(toolkit.boxes.size(), 1u);
  EXPECT_EQ(WithoutAddress(toolkit.boxes[0].text),
            "Exception EResNotFound im Modul protokolltest bei ADDRESS.\n"
            "Ressource TMissingForm nicht gefunden.");
  EXPECT_TRUE(toolkit.events.empty()) << "no window was made and no loop ran";
}

TEST(RunApplication, EndsWithExitCode0AfterANormalEnd) {
  forms_test::RecordingToolkit toolkit;
  bool ran = false;

  const int exit_code = forms::RunApplication(
      [&] { ran = forms::Application != nullptr && forms::Application->Title() == "Testapp"; });

  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(toolkit.boxes.empty());
  EXPECT_EQ(forms::Application, nullptr);
}

// A component that notes its end.
class TNoted : public classes::TComponent {
 public:
  TNoted(classes::TComponent* owner, std::string name, std::vector<std::string>& ends)
      : classes::TComponent(owner), ends_(ends) {
    SetName(std::move(name));
  }
  ~TNoted() override { ends_.push_back(Name()); }

 private:
  std::vector<std::string>& ends_;
};

TEST(RunApplication, CleansUpTheApplicationsComponentsLastCreatedFirst) {
  forms_test::RecordingToolkit toolkit;
  std::vector<std::string> ends;

  for (const bool fails : {false, true}) {
    ends.clear();
    forms::RunApplication([&] {
      new TNoted(forms::Application, "Erste", ends);
      new TNoted(forms::Application, "Zweite", ends);
      new TNoted(forms::Application, "Dritte", ends);
      EXPECT_TRUE(ends.empty());
      if (fails) throw rtl::Exception("Fehler");
    });
    EXPECT_EQ(ends, (std::vector<std::string>{"Dritte", "Zweite", "Erste"}))
        << (fails ? "after the last resort" : "after a normal end");
  }
}

}  // namespace
