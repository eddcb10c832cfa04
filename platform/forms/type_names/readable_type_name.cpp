// Compilers outside the Itanium C++ ABI record a readable name already.
#include "type_name.h"

namespace forms {

std::string TypeName(const std::type_info& type) {
  return type.name();
}

}  // namespace forms
