#include "forms/application.h"

#include <cstdlib>
#include <utility>

#include "forms/toolkit.h"
#include "protokoll/rtl/exceptions.h"

namespace forms {

TApplication* Application = nullptr;

TApplication::TApplication() : classes::TComponent(nullptr) {
  Toolkit& toolkit = CurrentToolkit();
  title_ = ProgramTitle(toolkit);
  toolkit.SetApplicationTitle(title_);
}

TApplication::~TApplication() = default;

void TApplication::AddForm(TForm* form) {
  if (main_form_ == nullptr) main_form_ = form;
}

void TApplication::Run() {
  if (main_form_ == nullptr) return;
  main_form_->Show();
  CurrentToolkit().RunMessageLoop();
}

void TApplication::Terminate() {
  CurrentToolkit().Quit();
}

void TApplication::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TApplication::HandleException(std::exception_ptr exception) {
  try {
    std::rethrow_exception(std::move(exception));
  } catch (const rtl::EAbort&) {
    // The silent kind: nothing to show.
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(rtl::Exception(""));
  }
}

void TApplication::ShowException(const std::exception& exception) {
  const auto* own = dynamic_cast<const rtl::Exception*>(&exception);
  std::string text = own != nullptr ? own->Message() : exception.what();
  text += '.';
  CurrentToolkit().MessageBox(title_, text, MessageBoxKind::kStop);
}

void EndSession() {
  delete Application;  // the clean-up: the components it owns, last created first
  Application = nullptr;
  std::exit(0);
}

}  // namespace forms
