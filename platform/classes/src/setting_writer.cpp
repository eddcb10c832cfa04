#include "setting_writer.h"

#include <algorithm>
#include <string>

#include "protokoll/classes/published.h"
#include "read_errors.h"

namespace classes::detail {
namespace {

std::string TypeName(const PropertyInfo& property) {
  return std::string(property.type_name);
}

class SettingWriter {
 public:
  SettingWriter(TComponent& root, std::string_view object_name, const StoredSetting& setting)
      : root_(root), object_name_(object_name), setting_(setting) {}

  void Apply(TObject& object) {
    TObject* target = &object;
    const PropertyInfo& property = Resolve(target);
    if (property.kind == PropertyKind::kEvent) {
      BindEvent(*target, property);
      return;
    }
    const PropertyValue value = CheckedValue(property);
    if (property.set == nullptr)
      Fail("Eigenschaft " + std::string(property.name) + " ist schreibgesch\xFCtzt");
    property.set(*target, value);
  }

 private:
  // The property that the setting's last name part names; `target` becomes
  // the object that holds it (the form's Font for Font.Height).
  const PropertyInfo& Resolve(TObject*& target) const {
    std::string_view rest = setting_.name;
    for (;;) {
      const std::size_t dot = rest.find('.');
      const std::string_view part = rest.substr(0, dot);
      const PropertyInfo* property = target->Class().FindProperty(part);
      if (property == nullptr) Fail("Eigenschaft " + std::string(part) + " existiert nicht");
      if (dot == std::string_view::npos) return *property;
      if (property->kind != PropertyKind::kObject || property->get_object == nullptr) {
        Fail("Eigenschaft " + std::string(part) + " hat keine Eigenschaften");
      }
      target = property->get_object(*target);
      if (target == nullptr) Fail("Eigenschaft " + std::string(part) + " h\xE4lt kein Objekt");
      rest.remove_prefix(dot + 1);
    }
  }

  PropertyValue CheckedValue(const PropertyInfo& property) const {
    const PropertyValue& value = setting_.value;
    bool fits = false;
    switch (property.kind) {
      case PropertyKind::kBoolean:
        fits = std::holds_alternative<bool>(value);
        break;
      case PropertyKind::kInteger:
        return IntegerValue(property);
      case PropertyKind::kString:
        fits = std::holds_alternative<std::string>(value);
        break;
      case PropertyKind::kSet:
        fits = std::holds_alternative<IdentifierSet>(value);
        break;
      case PropertyKind::kEvent:
      case PropertyKind::kObject:
        break;
    }
    if (!fits) FailWrongKind(property);
    return value;
  }

  // A number, or a name the property takes in place of one (clWindowText);
  // either must lie within the property's type.
  std::int64_t IntegerValue(const PropertyInfo& property) const {
    std::int64_t number = 0;
    if (const auto* integer = std::get_if<std::int64_t>(&setting_.value)) {
      number = *integer;
    } else if (const auto* identifier = std::get_if<Identifier>(&setting_.value)) {
      const auto found = std::find_if(
          property.identifiers.begin(), property.identifiers.end(),
          [identifier](const IntegerIdentifier& known) { return known.name == identifier->name; });
      if (found == property.identifiers.end()) {
        Fail(identifier->name + " ist kein Wert des Typs " + TypeName(property));
      }
      number = found->value;
    } else {
      FailWrongKind(property);
    }
    if (number < property.min_value || number > property.max_value) {
      Fail(std::to_string(number) +
           " liegt au\xDF"
           "erhalb des Bereichs " +
           std::to_string(property.min_value) + ".." + std::to_string(property.max_value) +
           " des Typs " + TypeName(property));
    }
    return number;
  }

  // The handler is looked up among the root's published methods at once, and
  // must take the event's own signature.
  void BindEvent(TObject& target, const PropertyInfo& property) const {
    const auto* handler_name = std::get_if<Identifier>(&setting_.value);
    if (handler_name == nullptr) FailWrongKind(property);
    const MethodInfo* method = root_.Class().FindMethod(handler_name->name);
    if (method == nullptr || method->bind == nullptr) {
      Fail("Methode " + handler_name->name + " existiert nicht");
    }
    if (property.event_type == nullptr || *method->event_type != *property.event_type) {
      Fail("Methode " + handler_name->name + " passt nicht zum Typ " + TypeName(property));
    }
    if (property.set_event == nullptr) {
      Fail("Eigenschaft " + std::string(property.name) + " ist schreibgesch\xFCtzt");
    }
    property.set_event(target, method->bind(root_));
  }

  [[noreturn]] void FailWrongKind(const PropertyInfo& property) const {
    Fail("ung\xFCltiger Wert f\xFCr den Typ " + TypeName(property));
  }
  [[noreturn]] void Fail(const std::string& reason) const {
    FailReading(object_name_, setting_.name, reason);
  }

  TComponent& root_;
  std::string_view object_name_;
  const StoredSetting& setting_;
};

}  // namespace

void ApplySetting(TComponent& root, TObject& object, std::string_view object_name,
                  const StoredSetting& setting) {
  SettingWriter(root, object_name, setting).Apply(object);
}

}  // namespace classes::detail
