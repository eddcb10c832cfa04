// The test window on a real display (the FLTK back end under Xvfb): every
// control's text, as drawn on the screen, lies within the box that the stored
// description gives the control, and the label ends at least 4 pixels before
// the edit box. Run once at the design's resolution and once at the one a
// desktop asks for with Xft.dpi (PROTOKOLL_TEST_DPI names it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

#include "form1.h"
#include "forms/application.h"
#include "forms/toolkit.h"
#include "test_window.h"

// FLTK's headers bring in Xlib's, whose macros Button1 and Button2 would hide
// the window's buttons.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#undef Button1
#undef Button2

namespace {

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }  // the first column past it
  int bottom() const { return top + height; }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << box.width << "x" << box.height << " at " << box.left << "," << box.top;
}

Box BoxOf(const forms::TControl& control) {
  return {control.Left(), control.Top(), control.Width(), control.Height()};
}

Box Inside(const Box& box, int frame) {
  return {box.left + frame, box.top + frame, box.width - 2 * frame, box.height - 2 * frame};
}

using Colour = std::array<int, 3>;

// The window's pixels as the screen shows them.
class Picture {
 public:
  explicit Picture(Fl_Window& window) : width_(window.w()), height_(window.h()) {
    window.make_current();
    pixels_.reset(fl_read_image(nullptr, 0, 0, width_, height_));
  }

  Colour At(int x, int y) const {
    const uchar* p = pixels_.get() + 3 * (static_cast<std::size_t>(y) * width_ + x);
    return {p[0], p[1], p[2]};
  }

  // The smallest box around the pixels of `area` that differ clearly from
  // `background`: the text's ink. Nothing when there is none.
  std::optional<Box> Ink(const Box& area, const Colour& background) const {
    int left = area.right(), right = area.left - 1, top = area.bottom(), bottom = area.top - 1;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom(), height_); ++y) {
      for (int x = std::max(area.left, 0); x < std::min(area.right(), width_); ++x) {
        const Colour c = At(x, y);
        if (std::abs(c[0] - background[0]) + std::abs(c[1] - background[1]) +
                std::abs(c[2] - background[2]) <
            96) {
          continue;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < left) return std::nullopt;
    return Box{left, top, right - left + 1, bottom - top + 1};
  }

 private:
  struct Free {
    void operator()(uchar* p) const { delete[] p; }
  };
  int width_, height_;
  std::unique_ptr<uchar[], Free> pixels_;
};

// Form1 from its stored description, shown on the display by the system's
// own toolkit.
class ShownTestWindow : public ::testing::Test {
 protected:
  ShownTestWindow() {
    forms::Application = new forms::TApplication();
    forms::Application->CreateForm(Form1);
    Form1->Show();
    // Until the window is on the screen and drawn, which a busy machine may
    // take a while for: then its controls' pixels differ from its corner's.
    for (int i = 0; i < 250 && !Drawn(); ++i) Fl::wait(0.02);
  }

  bool Drawn() {
    window_ = Fl::first_window();
    if (window_ == nullptr || !window_->visible() || Fl::damage()) return false;
    const Picture picture(*window_);
    const Box label = BoxOf(*Form1->Label1);
    return picture.Ink(label, picture.At(2, 2)).has_value();
  }

  ~ShownTestWindow() override {
    delete forms::Application;  // and with it Form1
    forms::Application = nullptr;
    Form1 = nullptr;
  }

  testapp_test::ScratchDirectory directory_;
  Fl_Window* window_ = nullptr;
};

TEST_F(ShownTestWindow, RunsAtTheResolutionTheDesktopAsksFor) {
  const char* wanted = std::getenv("PROTOKOLL_TEST_DPI");
  ASSERT_NE(wanted, nullptr) << "PROTOKOLL_TEST_DPI names the desktop's resolution";
  EXPECT_EQ(forms::CurrentToolkit().ScreenPixelsPerInch(), std::atoi(wanted));
  ASSERT_NE(window_, nullptr);
  EXPECT_EQ(Form1->PixelsPerInch(), std::atoi(wanted));
}

TEST_F(ShownTestWindow, TheLabelEndsAtLeastFourPixelsBeforeTheEditBox) {
  ASSERT_NE(window_, nullptr);
  const Picture picture(*window_);
  const Box label = BoxOf(*Form1->Label1);
  const Box edit = BoxOf(*Form1->Edit1);
  // From a little left of the label to the edit box, a little higher and lower.
  const Box around{label.left - 8, label.top - 4, edit.left - (label.left - 8), label.height + 8};
  const auto ink = picture.Ink(around, picture.At(2, 2));
  ASSERT_TRUE(ink) << "no text in the label's place " << label;
  EXPECT_GE(ink->left, label.left) << "label text " << *ink << ", its box " << label;
  EXPECT_LE(ink->right() + 4, edit.left)
      << "label text " << *ink << ", the edit box at " << edit.left;
  EXPECT_GE(ink->top, label.top) << "label text " << *ink << ", its box " << label;
  EXPECT_LE(ink->bottom(), label.bottom()) << "label text " << *ink << ", its box " << label;
}

TEST_F(ShownTestWindow, EachTextStaysClearOfItsControlsFrame) {
  ASSERT_NE(window_, nullptr);
  const Picture picture(*window_);
  // Each control's frame, which no text may touch: the edit box's sunken one
  // of 2 pixels, the buttons' raised one with its shadow, 3.
  const struct {
    const char* name;
    const forms::TControl* control;
    int frame;
  } controls[] = {
      {"Edit1", Form1->Edit1, 2}, {"Button1", Form1->Button1, 3}, {"Button2", Form1->Button2, 3}};
  for (const auto& [name, control, frame] : controls) {
    SCOPED_TRACE(name);
    const Box inner = Inside(BoxOf(*control), frame);
    // The face inside the frame, right of the text and below it.
    const auto ink = picture.Ink(inner, picture.At(inner.right() - 1, inner.bottom() - 1));
    ASSERT_TRUE(ink) << "no text inside " << inner;
    EXPECT_GT(ink->left, inner.left) << "text " << *ink << " inside " << inner;
    EXPECT_LT(ink->right(), inner.right()) << "text " << *ink << " inside " << inner;
    EXPECT_GT(ink->top, inner.top) << "text " << *ink << " inside " << inner;
    EXPECT_LT(ink->bottom(), inner.bottom()) << "text " << *ink << " inside " << inner;
  }
}

}  // namespace
