// TApplication: the program's title and icon, its main window, the message
// loop and the display of exceptions that escape an event handler.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "forms/form.h"
#include "protokoll/classes/component.h"
#include "protokoll/rtl/exceptions.h"

namespace forms {

class Toolkit;

class TApplication : public classes::TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // From the program file's name: "C:\TOOLS\TESTAPP.EXE" gives "Testapp".
  const std::string& Title() const { return title_; }
  TForm* MainForm() const { return main_form_; }

  void Initialize() {}

  // Allocates the form, stores it in `reference` before construction runs,
  // constructs it with the application as owner and reads its description. If
  // that fails, `reference` is cleared, the instance freed, and the exception
  // goes on. The first form so created becomes the main form.
  template <typename Form>
  void CreateForm(Form*& reference);

  // Shows the main form and runs the message loop until the quit message.
  void Run();
  // Ends the message loop (the main form has closed).
  void Terminate();

  // The handling of an exception that escapes an event handler: EAbort is
  // silent, every other exception is shown by ShowException.
  void HandleException(std::exception_ptr exception);
  // The stop box: the message and ".", captioned with the title, one OK.
  void ShowException(const std::exception& exception);

  // Runs `handler` as the handling of one message: an escaping exception goes to
  // HandleException, and the rest of the handling is abandoned.
  void Guard(const std::function<void()>& handler);

 private:
  void AddForm(TForm* form);

  std::string title_;
  TForm* main_form_ = nullptr;
};

// The one application object, while the program runs.
extern TApplication* Application;

// The program entry's frame: creates the application object, runs `body`,
// cleans up, and returns the exit code (0, or 1 after an exception that reached
// the last-resort handler, which shows it first).
int RunApplication(const std::function<void()>& body);

// The title for the program file that `toolkit` names: its name without the
// directory, cut at the first full stop, every character after the first in
// the toolkit's lower case.
//   "C:\\TOOLS\\TESTAPP.EXE" => "Testapp";  "MY.LOG.TOOL.EXE" => "My"
std::string ProgramTitle(Toolkit& toolkit);

// The last-resort handler's text for an exception of class `class_name` with
// `message`, raised at `address` in the program file `module_name` (its
// directory already gone; cut to 63 characters here):
//   "Exception EResNotFound im Modul TESTAPP.EXE bei 0040A1B2.\n"
//   "Ressource TForm1 nicht gefunden."
std::string LastResortText(std::string_view class_name, std::string_view module_name,
                           std::uintptr_t address, std::string_view message);

template <typename Form>
void TApplication::CreateForm(Form*& reference) {
  void* storage = ::operator new(sizeof(Form));
  reference = static_cast<Form*>(storage);
  Form* form = nullptr;
  try {
    form = new (storage) Form(this);
  } catch (...) {
    reference = nullptr;
    ::operator delete(storage);
    throw;
  }
  try {
    form->LoadFromResource();
  } catch (...) {
    reference = nullptr;
    delete form;
    throw;
  }
  AddForm(form);
}

}  // namespace forms
