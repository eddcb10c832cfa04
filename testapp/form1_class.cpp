// The published description of TForm1: its component references and its
// handlers, in declaration order, by which its stored description binds them.
#include <array>

#include "form1.h"
#include "protokoll/classes/published_helpers.h"

namespace {
using F = TForm1;
}  // namespace

const classes::ClassInfo& TForm1::StaticClass() {
  static const std::array fields{
      classes::ComponentField<&F::Protokoll1>("Protokoll1"),
      classes::ComponentField<&F::Edit1>("Edit1"),
      classes::ComponentField<&F::Label1>("Label1"),
      classes::ComponentField<&F::Button1>("Button1"),
      classes::ComponentField<&F::Button2>("Button2"),
  };
  static const std::array methods{
      classes::HandlerMethod<&F::FormCreate>("FormCreate"),
      classes::HandlerMethod<&F::Button1Click>("Button1Click"),
      classes::HandlerMethod<&F::Button2Click>("Button2Click"),
      classes::HandlerMethod<&F::Protokoll1Error>("Protokoll1Error"),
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
