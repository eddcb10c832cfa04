// The message boxes on FLTK: a modal dialog box of the program's active window
// (the last resort's of none), centred on the screen, captioned with the given
// caption, the text word-wrapped at half the screen's width with a break at
// each line feed, a stop icon for the stop boxes, and one "OK" that is both
// default and cancel (Enter, Esc, a click, the close box). While it is open
// FLTK gives the other windows no input.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "fltk_backend.h"
#include "protokoll/rtl/text.h"

namespace forms::fltk {
namespace {

// Windows' message box measures, in pixels at 96 dpi.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
// Window managers draw the caption in a bold face, often larger than the
// text's, beside the window's icon and up to three buttons: room for the
// caption in bold at 14 pixels, and for those beside it.
constexpr int kCaptionFontSize = 14;
constexpr int kCaptionDecorations = 112;

// The text as it is given: no symbols, no shortcut marks.
class TextArea final : public Fl_Widget {
 public:
  TextArea(int x, int y, int w, int h, std::string text, FontChoice font)
      : Fl_Widget(x, y, w, h), text_(std::move(text)), font_(font) {}

  void draw() override {
    fl_font(font_.face, font_.size);
    fl_color(font_.color);
    fl_draw(text_.c_str(), x(), y(), w(), h(),
            FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP, nullptr, 0);
  }

 private:
  std::string text_;
  FontChoice font_;
};

// The stop icon: a red disc with a white cross.
class StopIcon final : public Fl_Widget {
 public:
  StopIcon(int x, int y, int size) : Fl_Widget(x, y, size, size) {}

  void draw() override {
    fl_color(fl_rgb_color(128, 0, 0));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(fl_rgb_color(224, 0, 0));
    fl_pie(x() + 1, y() + 1, w() - 2, h() - 2, 0, 360);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, 4);
    fl_line(x() + 10, y() + 10, x() + w() - 11, y() + h() - 11);
    fl_line(x() + w() - 11, y() + 10, x() + 10, y() + h() - 11);
    fl_line_style(0);
  }
};

// The default button: framed in black; Space or Enter press it.
class OkButton final : public Fl_Button {
 public:
  OkButton(int x, int y) : Fl_Button(x, y, kButtonWidth, kButtonHeight, "OK") {}

  int handle(int event) override {
    if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      do_callback();
      return 1;
    }
    return Fl_Button::handle(event);
  }

  void draw() override {
    Fl_Button::draw();
    fl_color(FL_BLACK);
    fl_rect(x(), y(), w(), h());
  }
};

// The box's window. Window managers that keep a minimise button on dialog
// boxes all the same (openbox does) may take the box and its owner off the
// screen, with the program waiting for the box: both come back at once.
class BoxWindow final : public Fl_Double_Window {
 public:
  BoxWindow(int w, int h, Fl_Window* owner) : Fl_Double_Window(w, h), owner_(owner) {}
  ~BoxWindow() override { Fl::remove_timeout(&BringBack, this); }

  Fl_Window* Owner() const { return owner_; }

  void Close() {
    closing_ = true;
    hide();
  }

  int handle(int event) override {
    if (event == FL_HIDE && !closing_) Fl::add_timeout(0.0, &BringBack, this);
    // Enter and Esc close the box wherever the focus is.
    if (event == FL_SHORTCUT) {
      const int key = Fl::event_key();
      if (key == FL_Enter || key == FL_KP_Enter || key == FL_Escape) {
        Close();
        return 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  static void BringBack(void* data) {
    auto* box = static_cast<BoxWindow*>(data);
    if (box->closing_ || box->visible()) return;
    if (box->owner_ != nullptr && !box->owner_->visible()) box->owner_->show();
    box->show();
  }

  Fl_Window* owner_;
  bool closing_ = false;
};

void CloseBox(Fl_Widget* widget, void*) {
  Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
  static_cast<BoxWindow*>(window)->Close();
}

// The window the box belongs to: the one that last had an event, as Windows'
// active window. A minimised owner comes back first, so that its box shows.
Fl_Window* OwnerFor(MessageBoxKind kind) {
  if (kind == MessageBoxKind::kApplicationError) return nullptr;
  Fl_Window* owner = Fl::first_window();
  if (owner != nullptr && !owner->visible()) owner->show();
  return owner;
}

// Pixels at 96 dpi on the desktop's resolution.
int Scaled(int pixels) {
  return (pixels * DesktopPixelsPerInch() + 48) / 96;
}

// In the desktop's own sans-serif face, which window managers' captions use.
int CaptionWidth(const std::string& caption) {
  fl_font(FL_HELVETICA_BOLD, Scaled(kCaptionFontSize));
  return static_cast<int>(fl_width(caption.c_str())) + Scaled(kCaptionDecorations);
}

}  // namespace

void ShowMessageBox(std::string_view caption, std::string_view text, MessageBoxKind kind) {
  const FontChoice font = MessageFont();
  const bool with_icon = kind != MessageBoxKind::kMessage;

  int screen_x = 0, screen_y = 0, screen_w = 0, screen_h = 0;
  Fl::screen_work_area(screen_x, screen_y, screen_w, screen_h);

  const std::string utf8 = rtl::Utf8FromAnsi(text);
  const std::string title = rtl::Utf8FromAnsi(caption);
  fl_font(font.face, font.size);
  int text_w = std::max(screen_w / 2, 1);
  int text_h = 0;
  fl_measure(utf8.c_str(), text_w, text_h, 0);
  text_h = std::max(text_h, fl_height());
  const int caption_w = CaptionWidth(title);

  const int margin = Scaled(kMargin);
  const int icon = with_icon ? Scaled(kIconSize) : 0;
  const int text_x = margin + (with_icon ? icon + margin : 0);
  const int top_h = std::max(text_h, icon);
  const int button_w = Scaled(kButtonWidth);
  const int button_h = Scaled(kButtonHeight);
  const int width = std::max({text_x + text_w + margin, button_w + 2 * margin, caption_w});
  const int height = margin + top_h + margin + button_h + margin;

  BoxWindow window(width, height, OwnerFor(kind));
  window.copy_label(title.c_str());
  window.callback(&CloseBox);
  if (const Fl_RGB_Image* program_icon = ProgramIcon()) window.icon(program_icon);
  if (with_icon) new StopIcon(margin, margin, icon);
  new TextArea(text_x, margin + (top_h - text_h) / 2, text_w, text_h, utf8, font);
  auto* ok = new OkButton((width - button_w) / 2, margin + top_h + margin);
  ok->size(button_w, button_h);
  ok->labelfont(font.face);
  ok->labelsize(font.size);
  ok->callback(&CloseBox);
  window.end();
  window.set_modal();
  window.position(screen_x + (screen_w - width) / 2, screen_y + (screen_h - height) / 2);
  ShowAsDialog(window, window.Owner());
  ok->take_focus();
  while (window.shown()) Fl::wait();
}

}  // namespace forms::fltk
