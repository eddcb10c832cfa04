#include "protokoll/classes/description_reader.h"

#include <string>
#include <vector>

#include "description_parser.h"
#include "protokoll/classes/published.h"
#include "protokoll/rtl/resources.h"
#include "read_errors.h"
#include "setting_writer.h"

namespace classes {

EResNotFound::EResNotFound(std::string_view resource_name)
    : rtl::Exception("Ressource " + std::string(resource_name) + " nicht gefunden") {}

namespace {

using detail::FailReading;
using detail::StoredObject;

class Reader {
 public:
  explicit Reader(TComponent& root) : root_(root) {}

  void Read(const StoredObject& stored) {
    if (stored.class_name != root_.ClassName()) {
      FailReading(stored.name, {},
                  "die Beschreibung gilt der Klasse " + stored.class_name + ", nicht " +
                      std::string(root_.ClassName()));
    }
    if (root_.Name().empty()) {
      root_.SetName(stored.name);
    } else if (root_.Name() != stored.name) {
      FailReading(stored.name, {}, "die Beschreibung gilt nicht " + root_.Name());
    }
    ApplySettings(root_, stored);
    for (const StoredObject& child : stored.children) ReadChild(child, root_);
    for (TComponent* component : created_) component->Loaded();
  }

 private:
  // A nested object: owned by the root, nested in `parent`, referred to by
  // the root's published field of its name, then set.
  void ReadChild(const StoredObject& stored, TComponent& parent) {
    const std::string& name = stored.name;
    const ClassInfo* info = FindClass(stored.class_name);
    if (info == nullptr)
      FailReading(root_.Name(), name, "Klasse " + stored.class_name + " nicht gefunden");
    if (info->create == nullptr) {
      FailReading(root_.Name(), name, "Klasse " + stored.class_name + " ist keine Komponente");
    }
    const FieldInfo* field = root_.Class().FindField(name);
    if (field == nullptr || field->set == nullptr) {
      FailReading(root_.Name(), name, "Feld " + name + " existiert nicht");
    }
    if (field->field_class != nullptr && !info->InheritsFrom(*field->field_class)) {
      FailReading(root_.Name(), name,
                  "Feld " + name + " hat den Typ " + std::string(field->field_class->name) +
                      ", nicht " + stored.class_name);
    }
    if (root_.FindComponent(name) != nullptr) {
      FailReading(root_.Name(), name, "eine Komponente namens " + name + " existiert bereits");
    }

    TComponent* component = info->create(&root_);
    created_.push_back(component);
    component->SetName(name);
    component->SetParentComponent(&parent);
    field->set(root_, component);
    ApplySettings(*component, stored);
    for (const StoredObject& child : stored.children) ReadChild(child, *component);
  }

  void ApplySettings(TComponent& component, const StoredObject& stored) {
    for (const detail::StoredSetting& setting : stored.settings) {
      detail::ApplySetting(root_, component, stored.name, setting);
    }
  }

  TComponent& root_;
  std::vector<TComponent*> created_;
};

std::string UpperCase(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return upper;
}

}  // namespace

void ReadComponent(TComponent& root, std::string_view description) {
  Reader(root).Read(detail::ParseDescription(description));
}

void ReadComponentResource(TComponent& root) {
  const auto description = rtl::FindResource(UpperCase(root.ClassName()), rtl::ResourceType::kData);
  if (!description) throw EResNotFound(root.ClassName());
  ReadComponent(root, *description);
}

}  // namespace classes
