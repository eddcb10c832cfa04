// POSIX back end of the resources: the program holds them in linked tables only.
#include "../common/linked_resources.h"

namespace rtl {

std::optional<std::string_view> FindResource(std::string_view name, ResourceType type) {
  return FindLinkedResource(name, type);
}

}  // namespace rtl
