// A shown window whose screen changes resolution (moved to a monitor of
// another one): the font and the controls are scaled again from the design,
// so that after any number of changes the window is laid out as one shown at
// that resolution from the start, and at the design's resolution exactly as
// designed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "recording_toolkit.h"
#include "test_forms.h"

namespace {

using forms_test::Bounds;
using forms_test::PeerOf;
using forms_test::TPlainForm;

// The line heights of a font that does not grow in proportion with its size,
// as a real one's rounded ascent and descent do not: the design's 13 for -11.
int LineHeight(const forms::TFont& font) {
  static const std::vector<int> by_size = {0,  1,  2,  4,  5,  6,  7,  8,  10, 11, 12, 13,
                                           15, 16, 16, 17, 19, 19, 20, 21, 23, 24, 25, 26};
  const int size = -font.Height();
  return size >= 0 && size < static_cast<int>(by_size.size()) ? by_size[size] : size * 6 / 5;
}

struct Layout {
  int font_height;
  int text_height;
  std::vector<Bounds> controls;  // Label1, Edit1, Button1, Button2: as their windows have them
  int width, height;
  friend bool operator==(const Layout&, const Layout&) = default;
};

void PrintTo(const Layout& layout, std::ostream* os) {
  *os << "font " << layout.font_height << " (lines " << layout.text_height << "), window "
      << layout.width << " x " << layout.height << ", controls";
  for (const Bounds& b : layout.controls) {
    *os << " {" << b.left << ' ' << b.top << ' ' << b.width << ' ' << b.height << '}';
  }
}

class ResolutionChange : public testing::Test {
 protected:
  ResolutionChange() {
    forms_test::RegisterPlainForm();
    forms::Application = &application_;
    toolkit_.text_height = &LineHeight;
  }
  ~ResolutionChange() override { forms::Application = nullptr; }

  TPlainForm* Shown(int pixels_per_inch) {
    toolkit_.pixels_per_inch = pixels_per_inch;
    TPlainForm* form = nullptr;
    application_.CreateForm(form);
    form->Show();
    return form;
  }

  static Layout LayoutOf(TPlainForm& form) {
    Layout layout{form.Font().Height(), form.TextHeight(), {}, form.Width(), form.Height()};
    for (const forms::TControl* control :
         {static_cast<forms::TControl*>(form.Label1), static_cast<forms::TControl*>(form.Edit1),
          static_cast<forms::TControl*>(form.Button1),
          static_cast<forms::TControl*>(form.Button2)}) {
      layout.controls.push_back(PeerOf(*control).bounds());
    }
    return layout;
  }

  forms_test::RecordingToolkit toolkit_;
  forms::TApplication application_;
};

TEST_F(ResolutionChange, ScalesTheShownWindowAsIfItHadBeenShownThereFromTheStart) {
  TPlainForm* moved = Shown(96);
  for (const int pixels_per_inch : {192, 120, 144, 168, 120, 192, 144}) {
    SCOPED_TRACE(pixels_per_inch);
    moved->ChangeResolution(pixels_per_inch);
    EXPECT_EQ(moved->PixelsPerInch(), pixels_per_inch);
    EXPECT_EQ(LayoutOf(*moved), LayoutOf(*Shown(pixels_per_inch)));
  }
}

TEST_F(ResolutionChange, BackAtTheDesignsResolutionEverythingIsAsDesigned) {
  TPlainForm* form = Shown(96);
  const Layout designed = LayoutOf(*form);
  ASSERT_EQ(designed.controls[1], (Bounds{96, 56, 489, 21})) << "Edit1 as its description has it";

  for (const int pixels_per_inch : {120, 144, 168, 192}) form->ChangeResolution(pixels_per_inch);
  EXPECT_NE(LayoutOf(*form), designed);
  const int queries = toolkit_.text_height_queries;
  form->ChangeResolution(96);

  EXPECT_EQ(LayoutOf(*form), designed) << "no rounding left over from the other resolutions";
  EXPECT_EQ(toolkit_.text_height_queries, queries) << "the design's own text height, not measured";
}

TEST_F(ResolutionChange, DoubleResolutionDoublesAFontThatGrowsInProportion) {
  TPlainForm* form = Shown(96);
  toolkit_.text_height = [](const forms::TFont& font) { return -font.Height() * 13 / 11; };

  form->ChangeResolution(192);

  EXPECT_EQ(form->Font().Height(), -22);
  EXPECT_EQ(form->TextHeight(), 26);
  EXPECT_EQ(PeerOf(*form->Edit1).bounds(), (Bounds{192, 112, 978, 42}));
  EXPECT_EQ(form->Edit1->Left(), 192);
  EXPECT_EQ(form->Width(), 1206);
}

}  // namespace
