// Data compiled into the program, found by name: the stored descriptions of
// windows (under the class's name in capitals, "TFORM1") and the icon
// ("MAINICON"). Names compare without regard to case.
#pragma once

#include <optional>
#include <string_view>

namespace rtl {

enum class ResourceType { kData, kIcon };

// The bytes of the resource, or nothing when the program holds none by that name.
std::optional<std::string_view> FindResource(std::string_view name, ResourceType type);

// Where the resources are linked in as tables (not on Windows, whose resource
// section holds them): registers one. The bytes must outlive the program.
void RegisterResource(std::string_view name, ResourceType type, std::string_view bytes);

}  // namespace rtl
