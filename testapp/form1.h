// TForm1: the test window of the log component. Its layout and the
// component's settings come from its stored description (form1.description);
// the handlers below are published by name so that the description binds them.
#pragma once

#include <cstdint>

#include "forms/controls.h"
#include "forms/form.h"
#include "protokoll/classes/component.h"
#include "protokoll/protokoll.h"

class TForm1 : public forms::TForm {
 public:
  explicit TForm1(classes::TComponent* owner);

  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  // Set to the components of the same name while the description is read.
  TProtokoll* Protokoll1 = nullptr;
  forms::TEdit* Edit1 = nullptr;
  forms::TLabel* Label1 = nullptr;
  forms::TButton* Button1 = nullptr;
  forms::TButton* Button2 = nullptr;

  // Switches logging on and fills the edit box; runs once, after loading.
  void FormCreate(classes::TObject* Sender);
  // Writes the edit box's text as a log entry.
  void Button1Click(classes::TObject* Sender);
  // Closes the window, which ends the program.
  void Button2Click(classes::TObject* Sender);
  // Shows the German message for the component's error code.
  void Protokoll1Error(std::int32_t FehlerCode);
};

// The program's one test window, created by the application.
extern TForm1* Form1;
