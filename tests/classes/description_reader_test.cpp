// Reading a stored description into published classes: every kind of value,
// the order in which objects are made and set, and the binding of events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protokoll/classes/description_reader.h"
#include "test_classes.h"

namespace {

using classes_test::Journal;
using classes_test::TTestForm;

constexpr std::string_view kDescription = R"(object Form1: TTestForm
  Caption = 'Gr'#252'n ist ''sch'#$F6'n'''
  OnCreate = FormCreate
  object Panel1: TTestControl
    Caption = 'erste Zeile'#10 +
      'zweite Zeile'
    Width = -11
    Visible = false
    Font.Color = clWindowText
    Font.Height = $10
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold, fsItalic]
    OnClick = Panel1Click
    object Button1: TTestControl
      Width = 75
      Font.Style = []
    end
  end
  object Counter1: TTestCounter
    Limit = 255
    OnOverflow = Counter1Overflow
    Left = 16
    Top = 8
  end
end
)";

class DescriptionReader : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  TTestForm form_;
};

TEST_F(DescriptionReader, TakesEveryKindOfValue) {
  classes::ReadComponent(form_, kDescription);

  EXPECT_EQ(form_.Name(), "Form1");
  EXPECT_EQ(form_.Caption(), "Gr\xFCn ist 'sch\xF6n'");
  ASSERT_NE(form_.Panel1, nullptr);
  const auto& panel = *form_.Panel1;
  EXPECT_EQ(panel.Caption(), "erste Zeile\nzweite Zeile");
  EXPECT_EQ(panel.Width(), -11);
  EXPECT_FALSE(panel.Visible());
  EXPECT_EQ(panel.Font.Color, static_cast<std::int32_t>(0x80000008));
  EXPECT_EQ(panel.Font.Height, 16);
  EXPECT_EQ(panel.Font.Name, "MS Sans Serif");
  EXPECT_EQ(panel.Font.Style.names, (std::vector<std::string>{"fsBold", "fsItalic"}));
  ASSERT_NE(form_.Button1, nullptr);
  EXPECT_EQ(form_.Button1->Width(), 75);
  EXPECT_TRUE(form_.Button1->Font.Style.names.empty());
  ASSERT_NE(form_.Counter1, nullptr);
  EXPECT_EQ(form_.Counter1->Limit(), 255);
}

TEST_F(DescriptionReader, MakesEachObjectThenSetsItInStoredOrderAndCallsLoadedLast) {
  classes::ReadComponent(form_, kDescription);

  const std::vector<std::string> expected{
      "Form1 Caption",          "Form1 OnCreate",         "construct TTestControl",
      "Panel1 parent Form1",    "Panel1 field",           "Panel1 Caption",
      "Panel1 Width",           "Panel1 Visible",         "Panel1 OnClick",
      "construct TTestControl", "Button1 parent Panel1",  "Button1 field",
      "Button1 Width",          "construct TTestCounter", "Counter1 field",
      "Counter1 Limit",         "Counter1 OnOverflow",    "Panel1 Loaded",
      "Button1 Loaded",         "Counter1 Loaded",
  };
  EXPECT_EQ(Journal(), expected);
  EXPECT_EQ(form_.Panel1->LoadedCalls, 1);
  EXPECT_TRUE(form_.Calls.empty()) << "reading fires no handler";
}

TEST_F(DescriptionReader, TheRootOwnsEveryObjectAndEachIsNestedInItsEnclosingOne) {
  classes::ReadComponent(form_, kDescription);

  ASSERT_EQ(form_.ComponentCount(), 3u);
  EXPECT_EQ(form_.Components(0), form_.Panel1);
  EXPECT_EQ(form_.Components(1), form_.Button1);
  EXPECT_EQ(form_.Components(2), form_.Counter1);
  EXPECT_EQ(form_.Panel1->Owner(), &form_);
  EXPECT_EQ(form_.Button1->Owner(), &form_);
  EXPECT_EQ(form_.Panel1->ParentComponent, &form_);
  EXPECT_EQ(form_.Button1->ParentComponent, form_.Panel1);
  EXPECT_EQ(form_.FindComponent("Button1"), form_.Button1);
}

TEST_F(DescriptionReader, EventsCallTheRootsHandlersOnTheRoot) {
  classes::ReadComponent(form_, kDescription);

  form_.OnCreate()(&form_);
  form_.Panel1->OnClick()(form_.Panel1);
  form_.Counter1->OnOverflow()(-7);
  EXPECT_EQ(form_.Calls,
            (std::vector<std::string>{"FormCreate", "Panel1Click", "Counter1Overflow -7"}));
  EXPECT_FALSE(form_.Button1->OnClick()) << "an event not in the description stays unassigned";
}

// A component without a window keeps Left and Top as its design position:
// Left in the low word, Top in the high word.
TEST_F(DescriptionReader, LeftAndTopOfAComponentWithoutWindowAreItsDesignPosition) {
  classes::ReadComponent(form_, kDescription);
  EXPECT_EQ(form_.Counter1->DesignInfo(), (8 << 16) | 16);

  TTestForm other;
  classes::ReadComponent(other,
                         "object Form1: TTestForm\n"
                         "  object Counter1: TTestCounter\n"
                         "    Top = -2\n"
                         "    Left = -1\n"
                         "  end\n"
                         "end\n");
  EXPECT_EQ(static_cast<std::uint32_t>(other.Counter1->DesignInfo()), 0xFFFEFFFFu);
}

TEST_F(DescriptionReader, AFaultEndsTheReadingAtThatSetting) {
  EXPECT_THROW(classes::ReadComponent(form_,
                                      "object Form1: TTestForm\n"
                                      "  object Counter1: TTestCounter\n"
                                      "    Limit = 3\n"
                                      "    Limit = 300\n"
                                      "    OnOverflow = Counter1Overflow\n"
                                      "  end\n"
                                      "end\n"),
               classes::EReadError);

  EXPECT_EQ(Journal(), (std::vector<std::string>{"construct TTestCounter", "Counter1 field",
                                                 "Counter1 Limit"}));
  EXPECT_EQ(form_.Counter1->Limit(), 3);
}

TEST_F(DescriptionReader, KeywordsAndBooleansTakeAnyCase) {
  classes::ReadComponent(form_,
                         "OBJECT Form1: TTestForm\r\n"
                         "  Object Panel1: TTestControl\r\n"
                         "    Visible = FALSE\r\n"
                         "  END\r\n"
                         "End\r\n");
  ASSERT_NE(form_.Panel1, nullptr);
  EXPECT_FALSE(form_.Panel1->Visible());
}

}  // namespace
