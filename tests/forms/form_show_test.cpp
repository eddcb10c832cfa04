// Showing a window: its controls' toolkit windows, their texts, the scaling to
// the screen's resolution, and closing.
#include <gtest/gtest.h>

#include <ostream>

#include "forms/application.h"
#include "named_cases.h"
#include "recording_toolkit.h"
#include "test_forms.h"

namespace {

using protokoll_test::PrintTo;

using forms_test::Bounds;
using forms_test::PeerOf;
using forms_test::TPlainForm;

class ShownForm : public testing::Test {
 protected:
  ShownForm() {
    forms_test::RegisterPlainForm();
    forms::Application = &application_;
    application_.CreateForm(form_);
  }
  ~ShownForm() override { forms::Application = nullptr; }

  forms_test::RecordingToolkit toolkit_;
  forms::TApplication application_;
  TPlainForm* form_ = nullptr;
};

TEST_F(ShownForm, MakesTheControlsInCreationOrderWithTheirTexts) {
  form_->Edit1->SetText("Starttext");

  form_->Show();

  EXPECT_EQ(toolkit_.events,
            (std::vector<std::string>{"create window PlainForm", "create control Label1",
                                      "create control Edit1", "create control Button2",
                                      "create control Button1"}));
  EXPECT_TRUE(form_->Visible());
  auto& window = *static_cast<forms_test::RecordingFormPeer*>(form_->Peer());
  EXPECT_TRUE(window.shown());
  EXPECT_EQ(window.caption(), "Fenster");
  EXPECT_EQ(PeerOf(*form_->Label1).Text(), "Zeile:");
  EXPECT_EQ(PeerOf(*form_->Edit1).Text(), "Starttext");
  EXPECT_EQ(PeerOf(*form_->Button1).Text(), "Schreiben");
  EXPECT_EQ(PeerOf(*form_->Edit1).bounds(), (Bounds{96, 56, 489, 21}));
  EXPECT_EQ(PeerOf(*form_->Button2).bounds(), (Bounds{368, 120, 145, 25}));
  EXPECT_EQ(toolkit_.text_height_queries, 0) << "no scaling at the design resolution";
}

TEST_F(ShownForm, ReadsWhatTheUserTypedAndReplacesOnlyADifferentText) {
  form_->Show();
  auto& edit = PeerOf(*form_->Edit1);
  const int changes_before = edit.text_changes();

  edit.Type("getippt");
  EXPECT_EQ(form_->Edit1->Text(), "getippt");
  form_->Edit1->SetText("getippt");
  EXPECT_EQ(edit.text_changes(), changes_before);
  form_->Edit1->SetText("neu");
  EXPECT_EQ(edit.Text(), "neu");
  EXPECT_EQ(edit.text_changes(), changes_before + 1);
}

TEST_F(ShownForm, AButtonPressRunsItsHandler) {
  form_->Show();
  form_->Button1->Click();
  form_->Button2->Click();  // no handler bound
  EXPECT_EQ(form_->button_clicks, 1);
}

TEST_F(ShownForm, ClosingTheMainWindowEndsTheMessageLoop) {
  toolkit_.user = [this] { form_->Close(); };

  application_.Run();

  EXPECT_EQ(toolkit_.events.back(), "quit");
  EXPECT_EQ(std::count(toolkit_.events.begin(), toolkit_.events.end(), "loop"), 1);
  EXPECT_TRUE(form_->Visible()) << "the main window stays until the program ends";
}

TEST_F(ShownForm, ClosingAnotherWindowHidesIt) {
  TPlainForm* second = nullptr;
  application_.CreateForm(second);
  second->Show();

  second->Close();

  EXPECT_FALSE(second->Visible());
  EXPECT_EQ(std::count(toolkit_.events.begin(), toolkit_.events.end(), "quit"), 0);
  EXPECT_EQ(toolkit_.events.back(), "destroy window Fenster");
}

TEST_F(ShownForm, AClosedWindowFreesItsControlsWindowsFirstAndKeepsTheirTexts) {
  TPlainForm* second = nullptr;
  application_.CreateForm(second);
  second->Show();
  PeerOf(*second->Edit1).Type("getippt");
  toolkit_.events.clear();

  second->Close();

  EXPECT_EQ(toolkit_.events,
            (std::vector<std::string>{"destroy control Label1", "destroy control Edit1",
                                      "destroy control Button2", "destroy control Button1",
                                      "destroy window Fenster"}));
  EXPECT_EQ(second->Edit1->Text(), "getippt");
  EXPECT_EQ(second->Controls().size(), 4u);
}

TEST_F(ShownForm, AWindowDestroyedWhileShownLetsGoOfEverything) {
  TPlainForm* second = nullptr;
  application_.CreateForm(second);
  second->Show();
  toolkit_.events.clear();

  delete second;

  EXPECT_EQ(toolkit_.events.size(), 5u);
  EXPECT_EQ(toolkit_.events.back(), "destroy window Fenster");
  EXPECT_EQ(application_.ComponentCount(), 1u);
}

struct ScalingCase {
  const char* name;
  int pixels_per_inch;
  int text_height;  // of the scaled font, as the toolkit draws it
  int font_height;
  Bounds edit;
  int form_width;
};

class Scaling : public ShownForm, public testing::WithParamInterface<ScalingCase> {};

TEST_P(Scaling, ScalesTheFontByResolutionAndTheControlsByTextHeight) {
  const ScalingCase& c = GetParam();
  toolkit_.pixels_per_inch = c.pixels_per_inch;
  toolkit_.text_height = [&c](const forms::TFont&) { return c.text_height; };

  form_->Show();

  EXPECT_EQ(form_->Font().Height(), c.font_height);
  EXPECT_EQ(PeerOf(*form_->Edit1).bounds(), c.edit);
  EXPECT_EQ(form_->Edit1->Left(), c.edit.left);
  EXPECT_EQ(form_->Width(), c.form_width);
  EXPECT_EQ(form_->PixelsPerInch(), c.pixels_per_inch);
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, Scaling,
    testing::Values(
        ScalingCase{"LargeFontsMoveAndStretchTheControls", 120, 16, -14, {118, 69, 602, 26}, 742},
        ScalingCase{
            "ADifferentFontOfTheSameTextHeightMovesNothing", 120, 13, -14, {96, 56, 489, 21}, 603},
        ScalingCase{"TheDesignResolutionChangesNothing", 96, 99, -11, {96, 56, 489, 21}, 603},
        ScalingCase{"DoubleResolutionDoublesEverything", 192, 26, -22, {192, 112, 978, 42}, 1206}),
    protokoll_test::CaseName());

}  // namespace
