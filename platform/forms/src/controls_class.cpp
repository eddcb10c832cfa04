// The published descriptions of the controls: what a stored description may
// set on a label, an edit box and a button.
#include <array>
#include <cstdint>

#include "classes/published_helpers.h"
#include "forms/controls.h"

namespace forms {
namespace {

using classes::PropertyInfo;
using classes::PropertyKind;

using classes::IntegerProperty;

const std::array kControlProperties{
    IntegerProperty<TControl, &TControl::Left, &TControl::SetLeft>("Left", "FLeft", "SetLeft"),
    IntegerProperty<TControl, &TControl::Top, &TControl::SetTop>("Top", "FTop", "SetTop"),
    IntegerProperty<TControl, &TControl::Width, &TControl::SetWidth>("Width", "FWidth", "SetWidth"),
    IntegerProperty<TControl, &TControl::Height, &TControl::SetHeight>("Height", "FHeight",
                                                                       "SetHeight"),
};

template <typename C>
constexpr PropertyInfo TabOrderProperty() {
  return PropertyInfo{.name = "TabOrder",
                      .type_name = "TTabOrder",
                      .kind = PropertyKind::kInteger,
                      .stored = true,
                      .declared_default = -1,
                      .reader = "GetTabOrder",
                      .writer = "SetTabOrder",
                      .min_value = -1,
                      .max_value = 32767,
                      .get = &classes::Getter<C, &C::TabOrder>,
                      .set = &classes::Setter<C, &C::SetTabOrder>};
}

template <typename C>
constexpr PropertyInfo CaptionProperty() {
  return PropertyInfo{.name = "Caption",
                      .type_name = "TCaption",
                      .kind = PropertyKind::kString,
                      .stored = true,
                      .reader = "GetText",
                      .writer = "SetText",
                      .get = &classes::Getter<C, &C::Caption>,
                      .set = &classes::Setter<C, &C::SetCaption>};
}

const std::array kLabelProperties{CaptionProperty<TLabel>()};

const std::array kEditProperties{
    TabOrderProperty<TEdit>(),
    PropertyInfo{.name = "Text",
                 .type_name = "TCaption",
                 .kind = PropertyKind::kString,
                 .stored = true,
                 .reader = "GetText",
                 .writer = "SetText",
                 .get = &classes::Getter<TEdit, &TEdit::Text>,
                 .set = &classes::Setter<TEdit, &TEdit::SetEditText>},
};

const std::array kButtonProperties{
    CaptionProperty<TButton>(),
    TabOrderProperty<TButton>(),
    PropertyInfo{.name = "OnClick",
                 .type_name = "TNotifyEvent",
                 .kind = PropertyKind::kEvent,
                 .stored = true,
                 .reader = "FOnClick",
                 .writer = "FOnClick",
                 .event_type = typeid(TNotifyEvent),
                 .set_event = &classes::EventSetter<TButton, TNotifyEvent, &TButton::SetOnClick>,
                 .event_assigned = &classes::EventAssigned<TButton, &TButton::OnClick>},
};

}  // namespace

const classes::ClassInfo& TControl::StaticClass() {
  static const classes::ClassInfo info{.name = "TControl",
                                       .parent = &classes::TComponent::StaticClass(),
                                       .properties = kControlProperties};
  return info;
}

const classes::ClassInfo& TLabel::StaticClass() {
  static const classes::ClassInfo info{.name = "TLabel",
                                       .parent = &TControl::StaticClass(),
                                       .properties = kLabelProperties,
                                       .create = &classes::Create<TLabel>};
  return info;
}

const classes::ClassInfo& TEdit::StaticClass() {
  static const classes::ClassInfo info{.name = "TEdit",
                                       .parent = &TControl::StaticClass(),
                                       .properties = kEditProperties,
                                       .create = &classes::Create<TEdit>};
  return info;
}

const classes::ClassInfo& TButton::StaticClass() {
  static const classes::ClassInfo info{.name = "TButton",
                                       .parent = &TControl::StaticClass(),
                                       .properties = kButtonProperties,
                                       .create = &classes::Create<TButton>};
  return info;
}

const classes::ClassInfo& TControl::Class() const {
  return StaticClass();
}
const classes::ClassInfo& TLabel::Class() const {
  return StaticClass();
}
const classes::ClassInfo& TEdit::Class() const {
  return StaticClass();
}
const classes::ClassInfo& TButton::Class() const {
  return StaticClass();
}

}  // namespace forms
