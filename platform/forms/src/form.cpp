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
    ScaleToScreen(toolkit);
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

// At 120 pixels per inch an 11-pixel font becomes 14 pixels high; if that
// font's lines are 16 pixels high instead of the design's 13, a control at
// Left 96 moves to 118.
void TForm::ScaleToScreen(Toolkit& toolkit) {
  const int screen = toolkit.ScreenPixelsPerInch();
  if (screen == pixels_per_inch_ || pixels_per_inch_ <= 0) return;
  font_.SetHeight(MulDiv(font_.Height(), screen, pixels_per_inch_));
  pixels_per_inch_ = screen;
  const int text_height = toolkit.TextHeight(font_);
  if (text_height == text_height_ || text_height_ <= 0) return;
  const int from = text_height_;
  for (TControl* control : controls_) {
    control->SetLeft(MulDiv(control->Left(), text_height, from));
    control->SetTop(MulDiv(control->Top(), text_height, from));
    control->SetWidth(MulDiv(control->Width(), text_height, from));
    control->SetHeight(MulDiv(control->Height(), text_height, from));
  }
  // The frame grows with the client area here; it is a few pixels either way.
  width_ = MulDiv(width_, text_height, from);
  height_ = MulDiv(height_, text_height, from);
  text_height_ = text_height;
}

void TForm::DestroyPeers() {
  for (TControl* control : controls_) control->DetachPeer();
  peer_.reset();
}

}  // namespace forms
