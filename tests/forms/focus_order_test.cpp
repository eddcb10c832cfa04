// The order in which Tab moves through a shown window's controls, as every
// back end is given it: by tab position, a control without one last.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "named_cases.h"
#include "recording_toolkit.h"

namespace {

using protokoll_test::PrintTo;

struct Control {
  char kind;  // 'L' label, 'E' edit box, 'B' button
  const char* name;
  int tab_order;  // -1: no place of its own
};

struct FocusCase {
  const char* name;
  std::vector<Control> controls;  // in creation order
  std::vector<std::string> focus_order;
};

class FocusOrder : public testing::TestWithParam<FocusCase> {};

TEST_P(FocusOrder, IsTheOrderTheWindowIsShownWith) {
  forms_test::RecordingToolkit toolkit;
  forms::TForm form(nullptr);
  for (const Control& c : GetParam().controls) {
    forms::TControl* control = nullptr;
    if (c.kind == 'L') control = new forms::TLabel(&form);  // the form owns them
    if (c.kind == 'E') control = new forms::TEdit(&form);
    if (c.kind == 'B') control = new forms::TButton(&form);
    control->SetName(c.name);
    control->SetParent(&form);
    control->SetTabOrder(c.tab_order);
  }

  form.Show();

  const auto& window = *static_cast<forms_test::RecordingFormPeer*>(form.Peer());
  EXPECT_EQ(window.focus_order(), GetParam().focus_order);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FocusOrder,
    testing::Values(
        FocusCase{"ByTabPositionNotCreationOrder",
                  {{'B', "Button2", 2}, {'E', "Edit1", 0}, {'B', "Button1", 1}},
                  {"Edit1", "Button1", "Button2"}},
        FocusCase{"ControlsWithoutATabPositionComeLastInCreationOrder",
                  {{'B', "Ohne1", -1}, {'E', "Edit1", 1}, {'B', "Ohne2", -1}, {'B', "Button1", 0}},
                  {"Button1", "Edit1", "Ohne1", "Ohne2"}},
        FocusCase{"EqualTabPositionsKeepCreationOrder",
                  {{'B', "Zweiter", 1}, {'B', "Erster", 1}, {'E', "Edit1", 0}},
                  {"Edit1", "Zweiter", "Erster"}},
        FocusCase{"LabelsTakeNoFocusWhateverTheirTabPosition",
                  {{'L', "Label1", 0}, {'B', "Button1", 1}, {'L', "Label2", -1}},
                  {"Button1"}},
        FocusCase{"AWindowOfLabelsHasNone", {{'L', "Label1", -1}}, {}}),
    protokoll_test::CaseName());

}  // namespace
