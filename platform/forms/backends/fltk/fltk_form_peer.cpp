// A window with its controls on FLTK: the window (Fl_Double_Window), labels
// (Fl_Box), edit boxes (Fl_Input) and push buttons (Fl_Button), with the
// keyboard behaving as on Windows where FLTK's defaults differ.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <vector>

#include "fltk_backend.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "protokoll/rtl/text.h"

namespace forms::fltk {
namespace {

// Windows' classic sizeable frame, by which a window's outer size exceeds its
// client area: 4 pixels each side, and a caption bar of 19.
constexpr int kFrame = 4;
constexpr int kCaption = 19;

bool IsNavigationKey(int key) {
  return key == FL_Tab || key == 0xfe20 /* Shift+Tab */ || key == FL_Left || key == FL_Right ||
         key == FL_Up || key == FL_Down;
}

bool IsEnter(int key) {
  return key == FL_Enter || key == FL_KP_Enter;
}

bool NoModifiers() {
  return (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == 0;
}

// A label is as wide as its text, so none of it is cut off. Measuring starts
// the font libraries, so it waits until the window is on the screen.
void GrowToText(Fl_Widget& widget) {
  fl_font(widget.labelfont(), widget.labelsize());
  int width = 0, height = 0;
  fl_measure(widget.label(), width, height);
  if (width > widget.w()) widget.size(width, widget.h());
}

bool OnScreen(const Fl_Widget& widget) {
  return widget.window() != nullptr && widget.window()->shown();
}

void ApplyFont(Fl_Widget& widget, const FontChoice& font) {
  widget.labelfont(font.face);
  widget.labelsize(font.size);
  widget.labelcolor(font.color);
}

// A label: its text from the control's left edge, as Windows draws a static
// control, where FLTK's boxes would keep 3 pixels free on either side.
class LabelBox final : public Fl_Box {
 public:
  LabelBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) { box(FL_NO_BOX); }

  void draw() override {
    if (label() == nullptr) return;
    fl_font(labelfont(), labelsize());
    fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
    fl_draw(label(), x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  }
};

// A single-line edit box. It selects its whole text when the keyboard or the
// program moves the focus to it, not when a click does or when its window
// becomes active again; Enter does nothing.
class EditInput final : public Fl_Input {
 public:
  EditInput(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {}

  void FocusWithWholeText() {
    select_on_focus_ = true;
    take_focus();
    select_on_focus_ = false;
  }

  int handle(int event) override {
    if (event == FL_KEYBOARD && IsEnter(Fl::event_key())) return 1;
    if (event != FL_FOCUS) return Fl_Input::handle(event);
    const bool by_keyboard = Fl::event() != FL_PUSH && IsNavigationKey(Fl::event_key());
    const int handled = Fl_Input::handle(event);
    if (select_on_focus_ || by_keyboard) position(size(), 0);
    return handled;
  }

 private:
  bool select_on_focus_ = false;
};

// A push button: a click, Space or Enter while it has the focus press it.
class PushButton final : public Fl_Button {
 public:
  PushButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}

  int handle(int event) override {
    if (event == FL_KEYBOARD && Fl::focus() == this && IsEnter(Fl::event_key()) && NoModifiers()) {
      do_callback();
      return 1;
    }
    return Fl_Button::handle(event);
  }
};

class WidgetPeer : public ControlPeer {
 public:
  explicit WidgetPeer(Fl_Widget* widget) : widget_(widget) {}
  // Once the display is gone, the widget is left alone: deleting it would talk
  // to the display.
  ~WidgetPeer() override {
    if (DisplayLost()) return;
    if (widget_->parent() != nullptr) widget_->parent()->remove(widget_);
    delete widget_;
  }

  void SetBounds(int left, int top, int width, int height) override {
    widget_->resize(left, top, width, height);
    if (widget_->window() != nullptr) widget_->window()->redraw();
  }

 protected:
  Fl_Widget* widget_;
};

// Labels and buttons: their text is their caption, which only the program sets.
class CaptionPeer final : public WidgetPeer {
 public:
  CaptionPeer(Fl_Widget* widget, bool grows) : WidgetPeer(widget), grows_(grows) {}

  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override {
    text_ = text;
    widget_->copy_label(LabelText(text_).c_str());
    if (grows_ && OnScreen(*widget_)) GrowToText(*widget_);
    widget_->redraw_label();
  }

 private:
  std::string text_;
  bool grows_;
};

class EditPeer final : public WidgetPeer {
 public:
  explicit EditPeer(EditInput* input) : WidgetPeer(input), input_(input) {}

  std::string Text() const override { return rtl::AnsiFromUtf8(input_->value()); }
  void SetText(std::string_view text) override {
    const std::string utf8 = rtl::Utf8FromAnsi(text);
    input_->value(utf8.data(), static_cast<int>(utf8.size()));
  }

 private:
  EditInput* input_;
};

class FltkFormPeer final : public FormPeer {
 public:
  explicit FltkFormPeer(TForm& form) : form_(form) {
    const int width = std::max(form.Width() - 2 * kFrame, 1);
    const int height = std::max(form.Height() - 2 * kFrame - kCaption, 1);
    window_ =
        new Fl_Double_Window(form.Left() + kFrame, form.Top() + kFrame + kCaption, width, height);
    window_->end();
    window_->callback(&OnClose, this);
    // A sizeable frame that moves and stretches nothing: the resizable part is
    // an empty box in the bottom right corner.
    anchor_ = new Fl_Box(width, height, 0, 0);
    window_->add(anchor_);
    window_->resizable(anchor_);
    window_->size_range(112, 27);
    if (const Fl_RGB_Image* icon = ProgramIcon()) window_->icon(icon);
    font_ = ChooseFont(form.Font());
    SetCaption(form.Caption());
  }

  ~FltkFormPeer() override {
    if (DisplayLost()) return;
    delete window_;
  }

  void SetCaption(std::string_view caption) override {
    window_->copy_label(rtl::Utf8FromAnsi(caption).c_str());
  }

  std::unique_ptr<ControlPeer> CreateControl(TControl& control) override {
    std::unique_ptr<ControlPeer> peer;
    Fl_Widget* widget = nullptr;
    if (dynamic_cast<TEdit*>(&control) != nullptr) {
      auto* input = new EditInput(control.Left(), control.Top(), control.Width(), control.Height());
      input->textfont(font_.face);
      input->textsize(font_.size);
      input->textcolor(font_.color);
      widget = input;
      peer = std::make_unique<EditPeer>(input);
    } else if (auto* button = dynamic_cast<TButton*>(&control)) {
      auto* push = new PushButton(control.Left(), control.Top(), control.Width(), control.Height());
      push->callback(&OnPress, button);
      widget = push;
      peer = std::make_unique<CaptionPeer>(push, false);
    } else {
      auto* box = new LabelBox(control.Left(), control.Top(), control.Width(), control.Height());
      widget = box;
      peer = std::make_unique<CaptionPeer>(box, true);
    }
    ApplyFont(*widget, font_);
    window_->insert(*widget, window_->find(anchor_));
    controls_.push_back({&control, widget});
    return peer;
  }

  // FLTK's Tab follows the order of the window's children: those that take
  // the focus go last, in focus order.
  void Show(const std::vector<TControl*>& focus_order) override {
    for (const TControl* control : focus_order) {
      window_->insert(*WidgetOf(*control), window_->find(anchor_));
    }
    window_->show();
    Fl::flush();  // the window goes to the screen now, before the fonts load
    for (const Entry& entry : controls_) {
      if (dynamic_cast<const TLabel*>(entry.control) != nullptr) GrowToText(*entry.widget);
    }
    if (focus_order.empty()) return;
    Fl_Widget* first = WidgetOf(*focus_order.front());
    if (auto* input = dynamic_cast<EditInput*>(first)) {
      input->FocusWithWholeText();
    } else {
      first->take_focus();
    }
  }

 private:
  struct Entry {
    const TControl* control;
    Fl_Widget* widget;
  };

  Fl_Widget* WidgetOf(const TControl& control) const {
    return std::find_if(controls_.begin(), controls_.end(),
                        [&control](const Entry& entry) { return entry.control == &control; })
        ->widget;
  }

  // The close box and the window manager's close; FLTK's Esc is not one.
  static void OnClose(Fl_Widget*, void* data) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    TForm& form = static_cast<FltkFormPeer*>(data)->form_;
    RunGuarded([&form] { form.Close(); });
  }

  static void OnPress(Fl_Widget*, void* data) {
    TButton& button = *static_cast<TButton*>(data);
    RunGuarded([&button] { button.Click(); });
  }

  TForm& form_;
  Fl_Double_Window* window_ = nullptr;
  Fl_Box* anchor_ = nullptr;
  FontChoice font_;
  std::vector<Entry> controls_;
};

}  // namespace

std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) {
  return std::make_unique<FltkFormPeer>(form);
}

}  // namespace forms::fltk
