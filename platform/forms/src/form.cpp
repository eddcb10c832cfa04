#include "forms/form.h"

#include <cstdlib>

#include "forms/application.h"
#include "forms/toolkit.h"
#include "protokoll/classes/description_reader.h"

namespace forms {
namespace {

// a * b / c, rounded to the nearest whole number.
int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

TForm::TForm(classes::TComponent* owner) : classes::TComponent(owner) {}

// The controls go with the components the form owns, after its own members are
// gone: they must not reach back into the form then.
TForm::~TForm() {
  DestroyPeers();
  for (TControl* control : controls_) control->parent_ = nullptr;
  controls_.clear();
}

void TForm::LoadFromResource() {
  classes::ReadComponentResource(*this);
  Loaded();
  if (!on_create_) return;
  if (Application != nullptr) {
    Application->Guard([this] { on_create_(this); });
  } else {
    on_create_(this);
  }
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (peer_) peer_->SetCaption(caption_);
}

void TForm::Show() {
  if (peer_) return;
  Toolkit& toolkit = CurrentToolkit();
  if (!scaled_) {
    ScaleTo(toolkit, toolkit.ScreenPixelsPerInch());
    scaled_ = true;
  }
  peer_ = toolkit.CreateForm(*this);
  for (TControl* control : controls_) control->AttachPeer(peer_->CreateControl(*control));
  peer_->Show(FocusOrder(*this));
}

void TForm::Close() {
  // Nothing can refuse: the form has no close query of its own.
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    DestroyPeers();
  }
}

void TForm::ChangeResolution(int pixels_per_inch) {
  ScaleTo(CurrentToolkit(), pixels_per_inch);
  scaled_ = true;
}

// At 120 pixels per inch an 11-pixel font becomes 14 pixels high; if that
// font's lines are 16 pixels high instead of the design's 13, a control at
// Left 96 moves to 118. Back at 96 it is at 96 again.
void TForm::ScaleTo(Toolkit& toolkit, int screen) {
  if (!design_) design_ = Design{pixels_per_inch_, text_height_, font_.Height(), width_, height_};
  // A control given to the window later is at the design's resolution too.
  for (TControl* control : controls_) {
    if (!control->design_) {
      control->design_ =
          TControl::Bounds{control->left_, control->top_, control->width_, control->height_};
    }
  }
  const Design& design = *design_;
  if (screen <= 0 || design.pixels_per_inch <= 0) return;
  font_.SetHeight(MulDiv(design.font_height, screen, design.pixels_per_inch));
  pixels_per_inch_ = screen;
  text_height_ = screen == design.pixels_per_inch ? design.text_height : toolkit.TextHeight(font_);
  // Without a text height of the design there is no ratio to scale by.
  const int to = design.text_height > 0 ? text_height_ : 1;
  const int from = design.text_height > 0 ? design.text_height : 1;
  for (TControl* control : controls_) {
    const TControl::Bounds& at = *control->design_;
    control->SetBounds(MulDiv(at.left, to, from), MulDiv(at.top, to, from),
                       MulDiv(at.width, to, from), MulDiv(at.height, to, from));
  }
  // The frame grows with the client area here; it is a few pixels either way.
  width_ = MulDiv(design.width, to, from);
  height_ = MulDiv(design.height, to, from);
}

void TForm::DestroyPeers() {
  for (TControl* control : controls_) control->DetachPeer();
  peer_.reset();
}

}  // namespace forms
