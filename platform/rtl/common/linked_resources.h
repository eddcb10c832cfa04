// The table of resources registered at run time; each system's FindResource
// looks there (after its own resource section, where it has one).
#pragma once

#include <optional>
#include <string_view>

#include "protokoll/rtl/resources.h"

namespace rtl {

std::optional<std::string_view> FindLinkedResource(std::string_view name, ResourceType type);

}  // namespace rtl
