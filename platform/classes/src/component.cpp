#include "classes/component.h"

#include <algorithm>
#include <array>

#include "classes/published.h"
#include "classes/published_helpers.h"

namespace classes {
namespace {

// The design position's halves: Left is the low word, Top the high word.
template <int Shift>
PropertyValue GetDesignHalf(const TObject& o) {
  const auto info = static_cast<std::uint32_t>(static_cast<const TComponent&>(o).DesignInfo());
  return PropertyValue{std::int64_t{static_cast<std::int16_t>(info >> Shift)}};
}

template <int Shift>
void SetDesignHalf(TObject& o, const PropertyValue& v) {
  auto& component = static_cast<TComponent&>(o);
  const auto half = static_cast<std::uint16_t>(std::get<std::int64_t>(v));
  auto info = static_cast<std::uint32_t>(component.DesignInfo());
  info = (info & ~(0xFFFFu << Shift)) | (std::uint32_t{half} << Shift);
  component.SetDesignInfo(static_cast<std::int32_t>(info));
}

const std::array kComponentProperties{
    PropertyInfo{.name = "Name",
                 .type_name = "String",
                 .kind = PropertyKind::kString,
                 .stored = true,
                 .reader = "FName",
                 .writer = "SetName",
                 .get = &Getter<TComponent, &TComponent::Name>,
                 .set = &Setter<TComponent, &TComponent::SetName>},
    PropertyInfo{.name = "Tag",
                 .type_name = "Integer",
                 .kind = PropertyKind::kInteger,
                 .stored = true,
                 .declared_default = 0,
                 .reader = "FTag",
                 .writer = "FTag",
                 .min_value = INT32_MIN,
                 .max_value = INT32_MAX,
                 .get = &Getter<TComponent, &TComponent::Tag>,
                 .set = &Setter<TComponent, &TComponent::SetTag>},
    // Controls publish Left and Top of their own, which are found first.
    PropertyInfo{.name = "Left",
                 .type_name = "SmallInt",
                 .kind = PropertyKind::kInteger,
                 .stored = false,
                 .reader = "DesignInfo",
                 .writer = "DesignInfo",
                 .min_value = INT16_MIN,
                 .max_value = INT16_MAX,
                 .get = &GetDesignHalf<0>,
                 .set = &SetDesignHalf<0>},
    PropertyInfo{.name = "Top",
                 .type_name = "SmallInt",
                 .kind = PropertyKind::kInteger,
                 .stored = false,
                 .reader = "DesignInfo",
                 .writer = "DesignInfo",
                 .min_value = INT16_MIN,
                 .max_value = INT16_MAX,
                 .get = &GetDesignHalf<16>,
                 .set = &SetDesignHalf<16>},
};

}  // namespace

// The descriptions are built on first use, so that descriptions of other
// classes may name them as parents whatever the order of static start-up.
const ClassInfo& TObject::StaticClass() {
  static const ClassInfo info{.name = "TObject"};
  return info;
}

const ClassInfo& TObject::Class() const {
  return StaticClass();
}
std::string_view TObject::ClassName() const {
  return Class().name;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  while (!components_.empty()) delete components_.back();  // each removes itself
  if (owner_) std::erase(owner_->components_, this);
}

const ClassInfo& TComponent::StaticClass() {
  static const ClassInfo info{
      .name = "TComponent", .parent = &TObject::StaticClass(), .properties = kComponentProperties};
  return info;
}

const ClassInfo& TComponent::Class() const {
  return StaticClass();
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  const auto found = std::find_if(components_.begin(), components_.end(),
                                  [name](const TComponent* c) { return c->Name() == name; });
  return found == components_.end() ? nullptr : *found;
}

}  // namespace classes
