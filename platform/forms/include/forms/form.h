// TForm: a top-level window, built from its stored description.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/events.h"
#include "protokoll/classes/component.h"
#include "protokoll/classes/published.h"

namespace forms {

class FormPeer;
class Toolkit;

// Colours of the class library; the system colours are numbered as Windows'.
using TColor = std::int32_t;
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);

class TFont : public classes::TObject {
 public:
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  // Negative: the character height in pixels; positive: the cell height.
  int Height() const { return height_; }
  void SetHeight(int value) { height_ = value; }
  const std::string& Name() const { return name_; }
  void SetName(std::string value) { name_ = std::move(value); }
  // The style names: fsBold, fsItalic, fsUnderline, fsStrikeOut.
  const classes::IdentifierSet& Style() const { return style_; }
  void SetStyle(classes::IdentifierSet value) { style_ = std::move(value); }

 private:
  TColor color_ = clWindowText;
  int height_ = -11;
  std::string name_ = "MS Sans Serif";
  classes::IdentifierSet style_;
};

class TForm : public classes::TComponent {
 public:
  explicit TForm(classes::TComponent* owner);
  ~TForm() override;

  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  // Reads the stored description found under the class's name, then fires
  // OnCreate. Raises EResNotFound when there is none.
  void LoadFromResource();

  int Left() const { return left_; }
  void SetLeft(int value) { left_ = value; }
  int Top() const { return top_; }
  void SetTop(int value) { top_ = value; }
  // Outer size, frame and caption bar included.
  int Width() const { return width_; }
  void SetWidth(int value) { width_ = value; }
  int Height() const { return height_; }
  void SetHeight(int value) { height_ = value; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  TFont& Font() { return font_; }
  const TNotifyEvent& OnCreate() const { return on_create_; }
  void SetOnCreate(TNotifyEvent handler) { on_create_ = std::move(handler); }
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int value) { pixels_per_inch_ = value; }
  int TextHeight() const { return text_height_; }
  void SetTextHeight(int value) { text_height_ = value; }

  // The controls whose parent the form is, in creation order.
  const std::vector<TControl*>& Controls() const { return controls_; }
  bool Visible() const { return peer_ != nullptr; }
  // Creates the toolkit's window with its controls and shows it.
  void Show();
  // The window is on a screen of another resolution now (moved to a monitor
  // of another one, or the setting changed): the font and the controls are
  // scaled again from the design, as for a window shown there at first.
  void ChangeResolution(int pixels_per_inch);
  // Asks whether the form may close, then closes it; closing the main form ends
  // the application's message loop.
  void Close();

  FormPeer* Peer() const { return peer_.get(); }

 private:
  friend class TControl;
  // The design's layout, kept when the form is first scaled: every scaling
  // starts from it, so that no rounding piles up from one to the next.
  struct Design {
    int pixels_per_inch, text_height, font_height, width, height;
  };
  // For a screen of `pixels_per_inch`, from the design: the font in the ratio
  // of the resolutions, and where its text height then differs from the
  // design's, the controls and the window in the ratio of the text heights.
  void ScaleTo(Toolkit& toolkit, int pixels_per_inch);
  // Lets the toolkit's windows go, the controls' first.
  void DestroyPeers();

  bool scaled_ = false;
  std::optional<Design> design_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  std::string caption_;
  TFont font_;
  TNotifyEvent on_create_;
  int pixels_per_inch_ = 96;
  int text_height_ = 13;
  std::vector<TControl*> controls_;
  std::unique_ptr<FormPeer> peer_;
};

// The controls of `form` that take the focus, in the order Tab moves through
// them: by TabOrder, and those without a place (-1) after the others, in
// creation order. Every back end shows a window with this order.
std::vector<TControl*> FocusOrder(const TForm& form);

}  // namespace forms
