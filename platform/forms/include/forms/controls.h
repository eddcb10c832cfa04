// The controls of a window: TControl and the label, edit box and button.
// Text is Windows-1252; positions and sizes are pixels in the window's client
// area, at the design resolution of the window (scaled when shown).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "forms/events.h"
#include "protokoll/classes/component.h"

namespace forms {

class TForm;
class ControlPeer;

class TControl : public classes::TComponent {
 public:
  explicit TControl(classes::TComponent* owner);
  ~TControl() override;

  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  TForm* Parent() const { return parent_; }
  void SetParent(TForm* parent);
  void SetParentComponent(classes::TComponent* parent) override;

  int Left() const { return left_; }
  void SetLeft(int value);
  int Top() const { return top_; }
  void SetTop(int value);
  int Width() const { return width_; }
  void SetWidth(int value);
  int Height() const { return height_; }
  void SetHeight(int value);
  // All four at once, the toolkit's window moved once.
  void SetBounds(int left, int top, int width, int height);

  // The control's window text: a label's or button's caption, an edit box's text.
  std::string GetText() const;
  // Replaces the window text if it differs from the current one.
  void SetText(std::string_view text);

  // Position in the tab order of its window; -1 for a control that takes no focus.
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int value) { tab_order_ = value; }
  virtual bool CanFocus() const { return false; }

  // The toolkit's window for the control, while the window is shown.
  ControlPeer* Peer() const { return peer_.get(); }
  void AttachPeer(std::unique_ptr<ControlPeer> peer);
  // Keeps the window text and lets the toolkit's window go.
  void DetachPeer();

 private:
  friend class TForm;
  struct Bounds {
    int left, top, width, height;
  };
  TForm* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  // The bounds at the design's resolution, kept when the window is first
  // scaled (TForm::ScaleTo).
  std::optional<Bounds> design_;
  int tab_order_ = -1;
  std::string text_;
  std::unique_ptr<ControlPeer> peer_;
};

class TLabel : public TControl {
 public:
  explicit TLabel(classes::TComponent* owner);
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  std::string Caption() const { return GetText(); }
  void SetCaption(std::string_view caption) { SetText(caption); }
};

// A single-line edit box. It selects its whole text when it receives the focus
// other than by a mouse click.
class TEdit : public TControl {
 public:
  explicit TEdit(classes::TComponent* owner);
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  std::string Text() const { return GetText(); }
  // Named apart from TControl::SetText only for the published table.
  void SetEditText(std::string_view text) { SetText(text); }
  bool CanFocus() const override { return true; }
};

class TButton : public TControl {
 public:
  explicit TButton(classes::TComponent* owner);
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  std::string Caption() const { return GetText(); }
  void SetCaption(std::string_view caption) { SetText(caption); }
  const TNotifyEvent& OnClick() const { return on_click_; }
  void SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }
  bool CanFocus() const override { return true; }

  // A press: a click, or Space or Enter while it has the focus. Fires OnClick.
  void Click();

 private:
  TNotifyEvent on_click_;
};

}  // namespace forms
