// The program entry's frame and its last resort: the handler of an exception
// that no guard caught.
#include <cxxabi.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "forms/application.h"
#include "forms/toolkit.h"
#include "rtl/exceptions.h"
#include "rtl/format_settings.h"

namespace forms {
namespace {

constexpr std::size_t kModuleNameLimit = 63;

struct EscapedException {
  std::string class_name;
  std::string message;
  std::uintptr_t address = 0;
};

std::string TypeName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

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
  std::string module = toolkit.ModuleFileName();
  const std::size_t last_delimiter = module.find_last_of(toolkit.PathDelimiters());
  if (last_delimiter != std::string::npos) module.erase(0, last_delimiter + 1);
  toolkit.MessageBox("Anwendungsfehler",
                     LastResortText(escaped.class_name, module, escaped.address, escaped.message),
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
