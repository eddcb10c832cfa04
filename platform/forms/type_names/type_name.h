// The name of a C++ class as its source spells it, for the last resort's text
// about an exception that is not one of the system's own:
//   TypeName(typeid(std::runtime_error)) == "std::runtime_error"
// How a compiler records that name is its own; the build picks the file that
// reads it (itanium_type_name.cpp for GCC and Clang, MinGW included).
#pragma once

#include <string>
#include <typeinfo>

namespace forms {

std::string TypeName(const std::type_info& type);

}  // namespace forms
