// Resources linked in as tables, registered by generated sources at start-up
// (and by tests, on every system).
#include "linked_resources.h"

#include <string>
#include <vector>

namespace rtl {
namespace {

struct Entry {
  std::string name;
  ResourceType type;
  std::string_view bytes;
};

std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void RegisterResource(std::string_view name, ResourceType type, std::string_view bytes) {
  Table().push_back({std::string(name), type, bytes});
}

std::optional<std::string_view> FindLinkedResource(std::string_view name, ResourceType type) {
  for (const Entry& entry : Table()) {
    if (entry.type == type && SameName(entry.name, name)) return entry.bytes;
  }
  return std::nullopt;
}

}  // namespace rtl
