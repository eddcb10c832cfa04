// The published descriptions of the controls: what a stored description may
// set on a label, an edit box and a button.
#include <array>

#include "forms/controls.h"
#include "protokoll/classes/published_helpers.h"

namespace forms {
namespace {

using classes::IntegerProperty;
using classes::StringProperty;

constexpr classes::IntegerType kTabOrder{"TTabOrder", -1, 32767};

// A stored description records, in this order: Left, Top, Width and Height
// always (they have no declared default); a label's Caption when not empty;
// an edit box's TabOrder when not -1 (its declared default) and its Text when
// not empty; a button's Caption when not empty, its TabOrder when not -1 and
// OnClick when assigned, by its handler's name. Caption and Text both read
// and write the control's window text.
constexpr std::array kControlProperties{
    IntegerProperty<&TControl::SetLeft>("Left"),
    IntegerProperty<&TControl::SetTop>("Top"),
    IntegerProperty<&TControl::SetWidth>("Width"),
    IntegerProperty<&TControl::SetHeight>("Height"),
};

constexpr std::array kLabelProperties{
    StringProperty<&TLabel::SetCaption>("Caption", "TCaption"),
};

constexpr std::array kEditProperties{
    IntegerProperty<&TEdit::SetTabOrder>("TabOrder", kTabOrder),
    StringProperty<&TEdit::SetEditText>("Text", "TCaption"),
};

constexpr std::array kButtonProperties{
    StringProperty<&TButton::SetCaption>("Caption", "TCaption"),
    IntegerProperty<&TButton::SetTabOrder>("TabOrder", kTabOrder),
    classes::EventProperty<&TButton::SetOnClick>("OnClick", "TNotifyEvent"),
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
