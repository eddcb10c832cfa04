// The published descriptions of the window and its font. The control classes
// are registered here, so that any program with a window can read them from a
// stored description.
#include <array>
#include <cstdint>

#include "forms/form.h"
#include "protokoll/classes/published_helpers.h"

namespace forms {
namespace {

using classes::IntegerProperty;
using classes::StringProperty;

constexpr std::array kColorIdentifiers{classes::IntegerIdentifier{"clWindowText", clWindowText}};
constexpr classes::IntegerType kColor{"TColor", INT32_MIN, INT32_MAX};

// A stored description records a font's Color, Height, Name and Style, in this
// order, as settings of the window's Font: Font.Height = -11.
constexpr std::array kFontProperties{
    IntegerProperty<&TFont::SetColor>("Color", kColor, kColorIdentifiers),
    IntegerProperty<&TFont::SetHeight>("Height"),
    StringProperty<&TFont::SetName>("Name", "TFontName"),
    classes::IdentifierSetProperty<&TFont::SetStyle>("Style", "TFontStyles"),
};

// A stored description records, in this order: Left, Top, Width and Height
// always (they have no declared default), Caption when not empty, the Font's
// properties, OnCreate when assigned (by its handler's name), PixelsPerInch
// and TextHeight always. PixelsPerInch and TextHeight store the value
// unchanged; the others go through their writers.
constexpr std::array kFormProperties{
    IntegerProperty<&TForm::SetLeft>("Left"),
    IntegerProperty<&TForm::SetTop>("Top"),
    IntegerProperty<&TForm::SetWidth>("Width"),
    IntegerProperty<&TForm::SetHeight>("Height"),
    StringProperty<&TForm::SetCaption>("Caption", "TCaption"),
    classes::ObjectProperty<&TForm::Font>("Font", "TFont"),
    classes::EventProperty<&TForm::SetOnCreate>("OnCreate", "TNotifyEvent"),
    IntegerProperty<&TForm::SetPixelsPerInch>("PixelsPerInch"),
    IntegerProperty<&TForm::SetTextHeight>("TextHeight"),
};

}  // namespace

const classes::ClassInfo& TFont::StaticClass() {
  static const classes::ClassInfo info{
      .name = "TFont", .parent = &classes::TObject::StaticClass(), .properties = kFontProperties};
  return info;
}

const classes::ClassInfo& TFont::Class() const {
  return StaticClass();
}

const classes::ClassInfo& TForm::StaticClass() {
  static const classes::ClassInfo info{.name = "TForm",
                                       .parent = &classes::TComponent::StaticClass(),
                                       .properties = kFormProperties};
  return info;
}

const classes::ClassInfo& TForm::Class() const {
  return StaticClass();
}

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  classes::RegisterClass(TForm::StaticClass());
  classes::RegisterClass(TLabel::StaticClass());
  classes::RegisterClass(TEdit::StaticClass());
  classes::RegisterClass(TButton::StaticClass());
  return true;
}();

}  // namespace

}  // namespace forms
