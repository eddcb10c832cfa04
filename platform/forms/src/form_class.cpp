// The published descriptions of the window and its font. The control classes
// are registered here, so that any program with a window can read them from a
// stored description.
#include <array>
#include <cstdint>

#include "classes/published_helpers.h"
#include "forms/form.h"

namespace forms {
namespace {

using classes::IntegerIdentifier;
using classes::PropertyInfo;
using classes::PropertyKind;

const std::array kColorIdentifiers{IntegerIdentifier{"clWindowText", clWindowText}};

const std::array kFontProperties{
    PropertyInfo{.name = "Color",
                 .type_name = "TColor",
                 .kind = PropertyKind::kInteger,
                 .stored = true,
                 .reader = "FColor",
                 .writer = "SetColor",
                 .min_value = INT32_MIN,
                 .max_value = INT32_MAX,
                 .identifiers = kColorIdentifiers,
                 .get = &classes::Getter<TFont, &TFont::Color>,
                 .set = &classes::Setter<TFont, &TFont::SetColor>},
    PropertyInfo{.name = "Height",
                 .type_name = "Integer",
                 .kind = PropertyKind::kInteger,
                 .stored = true,
                 .reader = "GetHeight",
                 .writer = "SetHeight",
                 .min_value = INT32_MIN,
                 .max_value = INT32_MAX,
                 .get = &classes::Getter<TFont, &TFont::Height>,
                 .set = &classes::Setter<TFont, &TFont::SetHeight>},
    PropertyInfo{.name = "Name",
                 .type_name = "TFontName",
                 .kind = PropertyKind::kString,
                 .stored = true,
                 .reader = "GetName",
                 .writer = "SetName",
                 .get = &classes::Getter<TFont, &TFont::Name>,
                 .set = &classes::Setter<TFont, &TFont::SetName>},
    PropertyInfo{.name = "Style",
                 .type_name = "TFontStyles",
                 .kind = PropertyKind::kSet,
                 .stored = true,
                 .reader = "GetStyle",
                 .writer = "SetStyle",
                 .get = &classes::Getter<TFont, &TFont::Style>,
                 .set = &classes::Setter<TFont, &TFont::SetStyle>},
};

classes::TObject* FontOf(classes::TObject& form) {
  return &static_cast<TForm&>(form).Font();
}

}  // namespace

const classes::ClassInfo& TFont::StaticClass() {
  static const classes::ClassInfo info{
      .name = "TFont", .parent = &classes::TObject::StaticClass(), .properties = kFontProperties};
  return info;
}

const classes::ClassInfo& TFont::Class() const {
  return StaticClass();
}

// The table names the font's class, so it is built on first use like the
// descriptions themselves.
const classes::ClassInfo& TForm::StaticClass() {
  static const std::array properties{
      classes::IntegerProperty<TForm, &TForm::Left, &TForm::SetLeft>("Left", "FLeft", "SetLeft"),
      classes::IntegerProperty<TForm, &TForm::Top, &TForm::SetTop>("Top", "FTop", "SetTop"),
      classes::IntegerProperty<TForm, &TForm::Width, &TForm::SetWidth>("Width", "FWidth",
                                                                       "SetWidth"),
      classes::IntegerProperty<TForm, &TForm::Height, &TForm::SetHeight>("Height", "FHeight",
                                                                         "SetHeight"),
      PropertyInfo{.name = "Caption",
                   .type_name = "TCaption",
                   .kind = PropertyKind::kString,
                   .stored = true,
                   .reader = "GetText",
                   .writer = "SetText",
                   .get = &classes::Getter<TForm, &TForm::Caption>,
                   .set = &classes::Setter<TForm, &TForm::SetCaption>},
      PropertyInfo{.name = "Font",
                   .type_name = "TFont",
                   .kind = PropertyKind::kObject,
                   .stored = true,
                   .reader = "FFont",
                   .writer = "SetFont",
                   .get_object = &FontOf,
                   .object_class = &TFont::StaticClass()},
      PropertyInfo{.name = "OnCreate",
                   .type_name = "TNotifyEvent",
                   .kind = PropertyKind::kEvent,
                   .stored = true,
                   .reader = "FOnCreate",
                   .writer = "FOnCreate",
                   .event_type = typeid(TNotifyEvent),
                   .set_event = &classes::EventSetter<TForm, TNotifyEvent, &TForm::SetOnCreate>,
                   .event_assigned = &classes::EventAssigned<TForm, &TForm::OnCreate>},
      classes::IntegerProperty<TForm, &TForm::PixelsPerInch, &TForm::SetPixelsPerInch>(
          "PixelsPerInch", "FPixelsPerInch", "FPixelsPerInch"),
      classes::IntegerProperty<TForm, &TForm::TextHeight, &TForm::SetTextHeight>(
          "TextHeight", "FTextHeight", "FTextHeight"),
  };
  static const classes::ClassInfo info{
      .name = "TForm", .parent = &classes::TComponent::StaticClass(), .properties = properties};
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
