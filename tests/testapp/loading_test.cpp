// Making the test window from its stored description: what each object ends
// up with, and that loading writes, shows and repeats nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_window.h"

namespace testapp_test {
namespace {

using Loading = TestWindow;

TEST_F(Loading, GivesTheComponentItsStoredSettingsAndSwitchesItOnAfterwards) {
  CreateWindow();
  ASSERT_NE(Form1, nullptr);
  const TProtokoll& log = *Form1->Protokoll1;

  EXPECT_EQ(log.Name(), "Protokoll1");
  EXPECT_EQ(log.Owner(), Form1);
  EXPECT_EQ(log.Backupsuffix(), "BAK");
  EXPECT_EQ(log.Filename(), "PROTOKOL.TXT");
  EXPECT_EQ(log.Count(), 1024) << "the stored value, not the constructor's 32000";
  EXPECT_EQ(log.Linelength(), 57);
  EXPECT_EQ(log.Path(), "C:");
  EXPECT_TRUE(log.Backup());
  EXPECT_EQ(log.Text(), "");
  EXPECT_EQ(log.About(), "");
  EXPECT_EQ(log.DesignInfo(), (8 << 16) | 16) << "design position Left 16, Top 8";
  ASSERT_TRUE(log.OnError());
  // Stored as False; FormCreate, which runs after the whole description, sets it.
  EXPECT_TRUE(log.Enabled());
  EXPECT_EQ(Form1->Edit1->Text(), "Testeintrag fuer die PROTOKOL.TXT");
}

TEST_F(Loading, WritesNothingAndShowsNothing) {
  CreateWindow();
  EXPECT_TRUE(toolkit_.boxes.empty()) << toolkit_.boxes.front().text;
  EXPECT_TRUE(directory_.Names().empty());
  EXPECT_EQ(toolkit_.forms_shown, 0) << "the window is shown only by Run";
}

TEST_F(Loading, RunsFormCreateOnceBeforeTheWindowIsShown) {
  CreateWindow();
  // Undo what FormCreate did; showing the window and running must not redo it.
  Form1->Protokoll1->SetEnabled(false);
  Form1->Edit1->SetText("anders");
  forms::Application->Run();

  EXPECT_EQ(toolkit_.forms_shown, 1);
  EXPECT_EQ(toolkit_.Count("loop"), 1);
  EXPECT_FALSE(Form1->Protokoll1->Enabled());
  EXPECT_EQ(Form1->Edit1->Text(), "anders");
  EXPECT_EQ(forms::Application->MainForm(), Form1);
}

TEST_F(Loading, GivesTheWindowItsStoredSettings) {
  CreateWindow();
  EXPECT_EQ(Form1->Name(), "Form1");
  EXPECT_EQ(Form1->Left(), 212);
  EXPECT_EQ(Form1->Top(), 108);
  EXPECT_EQ(Form1->Width(), 603);
  EXPECT_EQ(Form1->Height(), 194);
  EXPECT_EQ(Form1->Caption(), "Test der Komponente TProtokoll (32-Bit-Version)");
  EXPECT_EQ(Form1->Font().Color(), forms::clWindowText);
  EXPECT_EQ(Form1->Font().Height(), -11);
  EXPECT_EQ(Form1->Font().Name(), "MS Sans Serif");
  EXPECT_TRUE(Form1->Font().Style().names.empty());
  EXPECT_EQ(Form1->PixelsPerInch(), 96);
  EXPECT_EQ(Form1->TextHeight(), 13);
}

struct ControlRow {
  std::string name;
  int left, top, width, height;
  std::string text;
  int tab_order;
};

TEST_F(Loading, MakesTheControlsInStoredOrderWithTheirPositionsTextsAndTabOrder) {
  CreateWindow();
  const std::vector<ControlRow> expected{
      {"Label1", 16, 60, 65, 13, "Protokollzeile:", -1},
      {"Edit1", 96, 56, 489, 21, "Testeintrag fuer die PROTOKOL.TXT", 0},
      {"Button1", 72, 120, 153, 25, "Protokollzeile schreiben", 1},
      {"Button2", 368, 120, 145, 25, "Programmende", 2},
  };
  const auto& controls = Form1->Controls();
  ASSERT_EQ(controls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const forms::TControl& control = *controls[i];
    const ControlRow& row = expected[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(control.Name(), row.name);
    EXPECT_EQ(control.Parent(), Form1);
    EXPECT_EQ(control.Left(), row.left);
    EXPECT_EQ(control.Top(), row.top);
    EXPECT_EQ(control.Width(), row.width);
    EXPECT_EQ(control.Height(), row.height);
    EXPECT_EQ(control.GetText(), row.text);
    EXPECT_EQ(control.TabOrder(), row.tab_order);
  }
  EXPECT_EQ(Form1->Label1, controls[0]);
  EXPECT_EQ(Form1->Edit1, controls[1]);
  EXPECT_EQ(Form1->Button1, controls[2]);
  EXPECT_EQ(Form1->Button2, controls[3]);

  // The window owns its five components, the log component last.
  ASSERT_EQ(Form1->ComponentCount(), 5u);
  EXPECT_EQ(Form1->Components(4), Form1->Protokoll1);
}

}  // namespace
}  // namespace testapp_test
