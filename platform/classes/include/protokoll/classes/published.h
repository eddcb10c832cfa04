// Published descriptions of classes: their properties, handlers and component
// references, by name. A stored description is applied through them, and so
// goes through the same writers that code calls.
#pragma once

#include <any>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

namespace classes {

class TObject;
class TComponent;
struct ClassInfo;

// A name stored as a value: an enumeration's or a colour's (clWindowText).
struct Identifier {
  std::string name;
  friend bool operator==(const Identifier&, const Identifier&) = default;
};
// A set of names: [fsBold, fsItalic]; empty for [].
struct IdentifierSet {
  std::vector<std::string> names;
  friend bool operator==(const IdentifierSet&, const IdentifierSet&) = default;
};

using PropertyValue = std::variant<bool, std::int64_t, std::string, Identifier, IdentifierSet>;

// kObject: a property that holds an object of its own (a form's Font), whose
// properties a description sets as "Font.Height".
enum class PropertyKind { kBoolean, kInteger, kString, kSet, kEvent, kObject };

// A name that an integer property takes in place of a number (clWindowText).
struct IntegerIdentifier {
  std::string_view name;
  std::int64_t value;
};

// What the reader needs to apply a stored setting by name. Entries are made by
// the helpers of published_helpers.h, one line per property.
struct PropertyInfo {
  std::string_view name = {};
  std::string_view type_name = {};  // as messages name it: "Boolean", "Byte", "TCaption"
  PropertyKind kind = PropertyKind::kString;
  std::int64_t min_value = 0;  // integers: the type's range
  std::int64_t max_value = 0;
  std::span<const IntegerIdentifier> identifiers = {};  // integers: names they accept
  // Value properties: the writer, given a value of the property's kind.
  void (*set)(TObject&, const PropertyValue&) = nullptr;
  // Event properties: the event's type and its writer, given a TMethod of it.
  // A pointer, not a std::type_index, so that tables are constant.
  const std::type_info* event_type = nullptr;
  void (*set_event)(TObject&, const std::any&) = nullptr;
  // Object properties: the held object.
  TObject* (*get_object)(TObject&) = nullptr;
};

// A published handler: binding it to an object makes an event of `event_type`.
struct MethodInfo {
  std::string_view name = {};
  const std::type_info* event_type = &typeid(void);
  std::any (*bind)(TObject& object) = nullptr;
};

// A published reference to an owned component, set when a component of its name
// is created while the description is read.
struct FieldInfo {
  std::string_view name = {};
  const ClassInfo* field_class = nullptr;
  void (*set)(TObject& object, TComponent* component) = nullptr;
};

struct ClassInfo {
  std::string_view name = {};
  const ClassInfo* parent = nullptr;
  std::span<const PropertyInfo> properties = {};
  std::span<const MethodInfo> methods = {};
  std::span<const FieldInfo> fields = {};
  // Constructs an instance with that owner; nullptr where none can be made.
  TComponent* (*create)(TComponent* owner) = nullptr;

  bool InheritsFrom(const ClassInfo& other) const;
  // Searched in this class first, then in its ancestors.
  const PropertyInfo* FindProperty(std::string_view property_name) const;
  const MethodInfo* FindMethod(std::string_view method_name) const;
  const FieldInfo* FindField(std::string_view field_name) const;
};

// Classes that a stored description may name. Registering twice is harmless.
void RegisterClass(const ClassInfo& info);
const ClassInfo* FindClass(std::string_view class_name);

}  // namespace classes
