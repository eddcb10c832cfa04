#include "forms/controls.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/toolkit.h"

namespace forms {

TControl::TControl(classes::TComponent* owner) : classes::TComponent(owner) {}

TControl::~TControl() {
  peer_.reset();
  SetParent(nullptr);
}

void TControl::SetParent(TForm* parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_ == nullptr) return;
  // A control that takes the focus comes last in its new window's tab order
  // until it is given a place of its own.
  if (CanFocus() && tab_order_ < 0) {
    tab_order_ =
        static_cast<int>(std::count_if(parent_->controls_.begin(), parent_->controls_.end(),
                                       [](const TControl* c) { return c->CanFocus(); }));
  }
  parent_->controls_.push_back(this);
}

void TControl::SetParentComponent(classes::TComponent* parent) {
  SetParent(dynamic_cast<TForm*>(parent));
}

void TControl::SetLeft(int value) {
  left_ = value;
  if (peer_) peer_->SetBounds(left_, top_, width_, height_);
}

void TControl::SetTop(int value) {
  top_ = value;
  if (peer_) peer_->SetBounds(left_, top_, width_, height_);
}

void TControl::SetWidth(int value) {
  width_ = value;
  if (peer_) peer_->SetBounds(left_, top_, width_, height_);
}

void TControl::SetHeight(int value) {
  height_ = value;
  if (peer_) peer_->SetBounds(left_, top_, width_, height_);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (peer_) peer_->SetBounds(left_, top_, width_, height_);
}

// While the control is shown, its text is the toolkit's: what the user typed.
std::string TControl::GetText() const {
  return peer_ ? peer_->Text() : text_;
}

void TControl::SetText(std::string_view text) {
  if (GetText() == text) return;
  text_ = text;
  if (peer_) peer_->SetText(text_);
}

// The new toolkit window starts with the control's text.
void TControl::AttachPeer(std::unique_ptr<ControlPeer> peer) {
  peer_ = std::move(peer);
  if (peer_) peer_->SetText(text_);
}

void TControl::DetachPeer() {
  if (!peer_) return;
  text_ = peer_->Text();
  peer_.reset();
}

// The sizes a control has before anything sets them.
TLabel::TLabel(classes::TComponent* owner) : TControl(owner) {
  SetWidth(65);
  SetHeight(13);
}

TEdit::TEdit(classes::TComponent* owner) : TControl(owner) {
  SetWidth(121);
  SetHeight(21);
}

TButton::TButton(classes::TComponent* owner) : TControl(owner) {
  SetWidth(75);
  SetHeight(25);
}

void TButton::Click() {
  if (on_click_) on_click_(this);
}

}  // namespace forms
