// The window font on FLTK, through Xft and fontconfig. "MS Sans Serif" and the
// other sans-serif Windows faces become Liberation Sans: at the design's 11
// pixels its texts are within 4 % of MS Sans Serif's widths at 8 points
// ("Protokollzeile:" 67 pixels against 65), with the same 13-pixel lines,
// where DejaVu Sans, fontconfig's usual sans-serif face, is a fifth wider.
// Without it fontconfig takes a face of the same metrics (Arimo), else its
// sans-serif face.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

#include "fltk_backend.h"
#include "forms/form.h"

namespace forms::fltk {
namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// FLTK's names for a face's four variants: the first character is the style
// (plain, bold, italic, bold italic, in FLTK's order of FL_BOLD and FL_ITALIC).
constexpr const char* kSansSerifVariants[] = {" Liberation Sans", "BLiberation Sans",
                                              "ILiberation Sans", "PLiberation Sans"};
constexpr Fl_Font kSansSerif = FL_FREE_FONT;

bool HasStyle(const TFont& font, std::string_view style) {
  const auto& names = font.Style().names;
  return std::find(names.begin(), names.end(), style) != names.end();
}

Fl_Font FaceOf(const TFont& font) {
  const std::string& name = font.Name();
  Fl_Font face = SansSerifFace();
  if (Contains(name, "Courier") || Contains(name, "Mono") || Contains(name, "Fixedsys")) {
    face = FL_COURIER;
  } else if (Contains(name, "Times") || (Contains(name, "Serif") && !Contains(name, "Sans"))) {
    face = FL_TIMES;
  }
  if (HasStyle(font, "fsBold")) face += FL_BOLD;
  if (HasStyle(font, "fsItalic")) face += FL_ITALIC;
  return face;
}

// The system colours the window font uses, by their Windows numbers.
Fl_Color ColorOf(TColor color) {
  if (color < 0) {
    switch (color & 0xFF) {
      case 5:  // clWindow
        return FL_WHITE;
      case 15:  // clBtnFace
        return FL_BACKGROUND_COLOR;
      default:  // clWindowText, clBtnText and the other texts
        return FL_BLACK;
    }
  }
  return fl_rgb_color(static_cast<uchar>(color & 0xFF), static_cast<uchar>((color >> 8) & 0xFF),
                      static_cast<uchar>((color >> 16) & 0xFF));
}

}  // namespace

Fl_Font SansSerifFace() {
  [[maybe_unused]] static const bool registered = [] {
    for (int variant = 0; variant < 4; ++variant) {
      Fl::set_font(static_cast<Fl_Font>(kSansSerif + variant), kSansSerifVariants[variant]);
    }
    return true;
  }();
  return kSansSerif;
}

// A negative height is the characters' height, which is FLTK's pixel size; a
// positive one is the whole line's, so the largest size whose lines fit it.
FontChoice ChooseFont(const TFont& font) {
  FontChoice choice{FaceOf(font), 11, ColorOf(font.Color())};
  const int height = font.Height();
  if (height < 0) {
    choice.size = -height;
  } else if (height > 0) {
    choice.size = height;
    while (choice.size > 1 && LineHeight(choice) > height) --choice.size;
  }
  return choice;
}

int LineHeight(const FontChoice& font) {
  fl_font(font.face, font.size);
  return fl_height();
}

FontChoice MessageFont() {
  const int dpi = DesktopPixelsPerInch();
  return FontChoice{SansSerifFace(), (11 * dpi + 48) / 96, FL_BLACK};
}

}  // namespace forms::fltk
