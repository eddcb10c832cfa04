#include "protokoll/classes/published.h"

#include <algorithm>
#include <vector>

namespace classes {
namespace {

template <typename Entry>
const Entry* FindIn(const ClassInfo* info, std::span<const Entry> ClassInfo::*table,
                    std::string_view name) {
  for (; info != nullptr; info = info->parent) {
    for (const Entry& entry : info->*table) {
      if (entry.name == name) return &entry;
    }
  }
  return nullptr;
}

std::vector<const ClassInfo*>& Registry() {
  static std::vector<const ClassInfo*> registry;
  return registry;
}

}  // namespace

bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
  for (const ClassInfo* info = this; info != nullptr; info = info->parent) {
    if (info == &other) return true;
  }
  return false;
}

const PropertyInfo* ClassInfo::FindProperty(std::string_view property_name) const {
  return FindIn(this, &ClassInfo::properties, property_name);
}

const MethodInfo* ClassInfo::FindMethod(std::string_view method_name) const {
  return FindIn(this, &ClassInfo::methods, method_name);
}

const FieldInfo* ClassInfo::FindField(std::string_view field_name) const {
  return FindIn(this, &ClassInfo::fields, field_name);
}

void RegisterClass(const ClassInfo& info) {
  auto& registry = Registry();
  if (std::find(registry.begin(), registry.end(), &info) == registry.end()) {
    registry.push_back(&info);
  }
}

const ClassInfo* FindClass(std::string_view class_name) {
  for (const ClassInfo* info : Registry()) {
    if (info->name == class_name) return info;
  }
  return nullptr;
}

}  // namespace classes
