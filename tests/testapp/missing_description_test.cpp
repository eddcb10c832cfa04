// A window whose stored description the program lacks: the program ends
// through the last resort before any window is shown.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "forms/application.h"
#include "forms/form.h"
#include "recording_toolkit.h"
#include "test_window.h"

namespace testapp_test {
namespace {

class TFormX : public forms::TForm {
 public:
  using TForm::TForm;
  const classes::ClassInfo& Class() const override {
    static const classes::ClassInfo info{.name = "TFormX", .parent = &TForm::StaticClass()};
    return info;
  }
};

TFormX* FormX = nullptr;

TEST(MissingDescription, EndsTheProgramWithTheLastResortBox) {
  forms_test::RecordingToolkit toolkit(kProgramFile, "/");
  const int exit_code = forms::RunApplication([] {
    forms::Application->Initialize();
    forms::Application->CreateForm(FormX);
    forms::Application->Run();
  });

  EXPECT_EQ(exit_code, 1);
  EXPECT_EQ(FormX, nullptr) << "the reference is cleared again";
  EXPECT_EQ(toolkit.forms_shown, 0);
  EXPECT_EQ(toolkit.Count("loop"), 0);
  ASSERT_EQ(toolkit.boxes.size(), 1u);
  EXPECT_EQ(toolkit.boxes[0].caption, "Anwendungsfehler");
  EXPECT_EQ(toolkit.boxes[0].kind, forms::MessageBoxKind::kApplicationError);
  EXPECT_TRUE(
      std::regex_match(toolkit.boxes[0].text,
                       std::regex("Exception EResNotFound im Modul protokolltest bei [0-9A-F]+\\.\n"
                                  "Ressource TFormX nicht gefunden\\.")))
      << toolkit.boxes[0].text;
}

}  // namespace
}  // namespace testapp_test
