// The Itanium C++ ABI, which GCC and Clang follow, records mangled names
// ("St13runtime_error"); its run-time library spells them out again.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "type_name.h"

namespace forms {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace forms
