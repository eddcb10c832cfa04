#include "test_forms.h"

#include <array>

#include "protokoll/classes/published_helpers.h"
#include "protokoll/rtl/resources.h"

namespace forms_test {
namespace {

using P = TPlainForm;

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
      classes::ComponentField<&P::Label1>("Label1"),
      classes::ComponentField<&P::Edit1>("Edit1"),
      classes::ComponentField<&P::Button1>("Button1"),
      classes::ComponentField<&P::Button2>("Button2"),
  };
  static const std::array methods{
      classes::HandlerMethod<&P::FormCreate>("FormCreate"),
      classes::HandlerMethod<&P::ButtonClick>("ButtonClick"),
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
