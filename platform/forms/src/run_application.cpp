// The program entry's frame and its last resort: the handler of an exception
// that no guard caught.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <typeinfo>

#include "forms/application.h"
#include "forms/toolkit.h"
#include "protokoll/rtl/exceptions.h"
#include "protokoll/rtl/format_settings.h"
#include "type_name.h"

namespace forms {
namespace {

constexpr std::size_t kModuleNameLimit = 63;

struct EscapedException {
  std::string class_name;
  std::string message;
  std::uintptr_t address = 0;
};

// The address printed is the exception object's: this system has no record of
// the code position at which an exception was raised.
EscapedException Describe(std::exception_ptr exception) {
  try {
    std::rethrow_exception(std::move(exception));
  } catch (const rtl::Exception& e) {
    return {std::string(e.ClassName()), e.Message(), reinterpret_cast<std::uintptr_t>(&e)};
  } catch (const std::exception& e) {
    return {TypeName(typeid(e)), e.what(), reinterpret_cast<std::uintptr_t>(&e)};
  } catch (...) {
    return {"Exception", "", 0};
  }
}

void ShowLastResort(std::exception_ptr exception) {
  const EscapedException escaped = Describe(std::move(exception));
  Toolkit& toolkit = CurrentToolkit();
  toolkit.MessageBox(
      "Anwendungsfehler",
      LastResortText(escaped.class_name, toolkit.ModuleName(), escaped.address, escaped.message),
      MessageBoxKind::kApplicationError);
}

}  // namespace

// ("EInOutError", "TESTAPP.EXE", 0x40A1B2, "I/O-Fehler 112") =>
// "Exception EInOutError im Modul TESTAPP.EXE bei 0040A1B2.\nI/O-Fehler 112."
std::string LastResortText(std::string_view class_name, std::string_view module_name,
                           std::uintptr_t address, std::string_view message) {
  char hex[2 * sizeof address + 1];
  std::snprintf(hex, sizeof hex, "%0*" PRIXPTR, static_cast<int>(2 * sizeof address), address);
  std::string text = "Exception ";
  text += class_name;
  text += " im Modul ";
  text += module_name.substr(0, kModuleNameLimit);
  text += " bei ";
  text += hex;
  text += ".\n";
  text += message;
  if (!message.empty() && message.back() != '.') text += '.';
  return text;
}

int RunApplication(const std::function<void()>& body) {
  rtl::CurrentFormatSettings();  // the locale's formats, read before the program runs
  int exit_code = 0;
  try {
    Application = new TApplication();
    body();
  } catch (...) {
    ShowLastResort(std::current_exception());
    exit_code = 1;
  }
  delete Application;  // the clean-up: the components it owns, last created first
  Application = nullptr;
  return exit_code;
}

}  // namespace forms
