// Windows for the tests, each read from a stored description of its own that
// the test registers under the class's name.
#pragma once

#include <functional>
#include <string_view>

#include "forms/controls.h"
#include "forms/form.h"

namespace forms_test {

// A window with a label, an edit box and two buttons, as a program has them.
class TPlainForm : public forms::TForm {
 public:
  explicit TPlainForm(classes::TComponent* owner) : forms::TForm(owner) {}
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  void FormCreate(classes::TObject* Sender);
  void ButtonClick(classes::TObject* Sender);

  forms::TLabel* Label1 = nullptr;
  forms::TEdit* Edit1 = nullptr;
  forms::TButton* Button1 = nullptr;
  forms::TButton* Button2 = nullptr;

  // What FormCreate and ButtonClick do; each counts its calls.
  static inline std::function<void(TPlainForm&)> on_form_create;
  static inline std::function<void(TPlainForm&)> on_button_click;
  int form_creates = 0;
  int button_clicks = 0;
};

// The stored description of TPlainForm.
extern const std::string_view kPlainFormDescription;
// Registers it (once) under TPLAINFORM.
void RegisterPlainForm();

// A window whose stored description the program does not hold.
class TMissingForm : public forms::TForm {
 public:
  explicit TMissingForm(classes::TComponent* owner) : forms::TForm(owner) {}
  ~TMissingForm() override { ++destroyed; }
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();
  static inline int destroyed = 0;
};

}  // namespace forms_test
