#include "test_forms.h"

#include <array>

#include "classes/published_helpers.h"
#include "rtl/resources.h"

namespace forms_test {
namespace {

using classes::FieldInfo;
using classes::MethodInfo;
using P = TPlainForm;

template <typename Component, Component* P::*Reference>
void SetReference(classes::TObject& form, classes::TComponent* component) {
  static_cast<P&>(form).*Reference = static_cast<Component*>(component);
}

}  // namespace

const std::string_view kPlainFormDescription =
    "object PlainForm: TPlainForm\r\n"
    "  Left = 212\r\n"
    "  Top = 108\r\n"
    "  Width = 603\r\n"
    "  Height = 194\r\n"
    "  Caption = 'Fenster'\r\n"
    "  Font.Color = clWindowText\r\n"
    "  Font.Height = -11\r\n"
    "  Font.Name = 'MS Sans Serif'\r\n"
    "  Font.Style = []\r\n"
    "  OnCreate = FormCreate\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n"
    "  object Label1: TLabel\r\n"
    "    Left = 16\r\n"
    "    Top = 60\r\n"
    "    Width = 65\r\n"
    "    Height = 13\r\n"
    "    Caption = 'Zeile:'\r\n"
    "  end\r\n"
    "  object Edit1: TEdit\r\n"
    "    Left = 96\r\n"
    "    Top = 56\r\n"
    "    Width = 489\r\n"
    "    Height = 21\r\n"
    "    TabOrder = 0\r\n"
    "  end\r\n"
    "  object Button2: TButton\r\n"
    "    Left = 368\r\n"
    "    Top = 120\r\n"
    "    Width = 145\r\n"
    "    Height = 25\r\n"
    "    Caption = 'Ende'\r\n"
    "    TabOrder = 2\r\n"
    "  end\r\n"
    "  object Button1: TButton\r\n"
    "    Left = 72\r\n"
    "    Top = 120\r\n"
    "    Width = 153\r\n"
    "    Height = 25\r\n"
    "    Caption = 'Schreiben'\r\n"
    "    TabOrder = 1\r\n"
    "    OnClick = ButtonClick\r\n"
    "  end\r\n"
    "end\r\n";

void RegisterPlainForm() {
  static const bool registered = [] {
    rtl::RegisterResource("TPLAINFORM", rtl::ResourceType::kData, kPlainFormDescription);
    return true;
  }();
  (void)registered;
}

void TPlainForm::FormCreate(classes::TObject*) {
  ++form_creates;
  if (on_form_create) on_form_create(*this);
}

void TPlainForm::ButtonClick(classes::TObject*) {
  ++button_clicks;
  if (on_button_click) on_button_click(*this);
}

const classes::ClassInfo& TPlainForm::StaticClass() {
  static const std::array fields{
      FieldInfo{.name = "Label1",
                .field_class = &forms::TLabel::StaticClass(),
                .set = &SetReference<forms::TLabel, &P::Label1>},
      FieldInfo{.name = "Edit1",
                .field_class = &forms::TEdit::StaticClass(),
                .set = &SetReference<forms::TEdit, &P::Edit1>},
      FieldInfo{.name = "Button1",
                .field_class = &forms::TButton::StaticClass(),
                .set = &SetReference<forms::TButton, &P::Button1>},
      FieldInfo{.name = "Button2",
                .field_class = &forms::TButton::StaticClass(),
                .set = &SetReference<forms::TButton, &P::Button2>},
  };
  static const std::array methods{
      MethodInfo{.name = "FormCreate",
                 .event_type = typeid(forms::TNotifyEvent),
                 .bind = &classes::BindHandler<P, forms::TNotifyEvent, &P::FormCreate>},
      MethodInfo{.name = "ButtonClick",
                 .event_type = typeid(forms::TNotifyEvent),
                 .bind = &classes::BindHandler<P, forms::TNotifyEvent, &P::ButtonClick>},
  };
  static const classes::ClassInfo info{.name = "TPlainForm",
                                       .parent = &forms::TForm::StaticClass(),
                                       .methods = methods,
                                       .fields = fields};
  return info;
}

const classes::ClassInfo& TPlainForm::Class() const {
  return StaticClass();
}

const classes::ClassInfo& TMissingForm::StaticClass() {
  static const classes::ClassInfo info{.name = "TMissingForm",
                                       .parent = &forms::TForm::StaticClass()};
  return info;
}

const classes::ClassInfo& TMissingForm::Class() const {
  return StaticClass();
}

}  // namespace forms_test
