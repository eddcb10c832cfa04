// The published description of TForm1: its component references and its
// handlers, in declaration order, by which its stored description binds them.
#include <array>

#include "classes/published_helpers.h"
#include "form1.h"
#include "forms/events.h"

namespace {

using classes::FieldInfo;
using classes::MethodInfo;
using F = TForm1;

template <typename Component, Component* F::*Reference>
void SetReference(classes::TObject& form, classes::TComponent* component) {
  static_cast<F&>(form).*Reference = static_cast<Component*>(component);
}

}  // namespace

const classes::ClassInfo& TForm1::StaticClass() {
  static const std::array fields{
      FieldInfo{.name = "Protokoll1",
                .field_class = &TProtokoll::StaticClass(),
                .set = &SetReference<TProtokoll, &F::Protokoll1>},
      FieldInfo{.name = "Edit1",
                .field_class = &forms::TEdit::StaticClass(),
                .set = &SetReference<forms::TEdit, &F::Edit1>},
      FieldInfo{.name = "Label1",
                .field_class = &forms::TLabel::StaticClass(),
                .set = &SetReference<forms::TLabel, &F::Label1>},
      FieldInfo{.name = "Button1",
                .field_class = &forms::TButton::StaticClass(),
                .set = &SetReference<forms::TButton, &F::Button1>},
      FieldInfo{.name = "Button2",
                .field_class = &forms::TButton::StaticClass(),
                .set = &SetReference<forms::TButton, &F::Button2>},
  };
  static const std::array methods{
      MethodInfo{.name = "FormCreate",
                 .event_type = typeid(forms::TNotifyEvent),
                 .bind = &classes::BindHandler<F, forms::TNotifyEvent, &F::FormCreate>},
      MethodInfo{.name = "Button1Click",
                 .event_type = typeid(forms::TNotifyEvent),
                 .bind = &classes::BindHandler<F, forms::TNotifyEvent, &F::Button1Click>},
      MethodInfo{.name = "Button2Click",
                 .event_type = typeid(forms::TNotifyEvent),
                 .bind = &classes::BindHandler<F, forms::TNotifyEvent, &F::Button2Click>},
      MethodInfo{.name = "Protokoll1Error",
                 .event_type = typeid(TNotifyErrorEvent),
                 .bind = &classes::BindHandler<F, TNotifyErrorEvent, &F::Protokoll1Error>},
  };
  static const classes::ClassInfo info{
      .name = "TForm1",
      .parent = &forms::TForm::StaticClass(),
      .methods = methods,
      .fields = fields,
  };
  return info;
}

const classes::ClassInfo& TForm1::Class() const {
  return StaticClass();
}
