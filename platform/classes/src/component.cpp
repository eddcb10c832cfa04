#include "protokoll/classes/component.h"

#include <algorithm>
#include <array>

#include "protokoll/classes/published.h"
#include "protokoll/classes/published_helpers.h"

namespace classes {
namespace {

// The design position's halves: Left is the low word, Top the high word.
template <int Shift>
void SetDesignHalf(TComponent& component, std::int16_t half) {
  auto info = static_cast<std::uint32_t>(component.DesignInfo());
  info = (info & ~(0xFFFFu << Shift)) | (std::uint32_t{static_cast<std::uint16_t>(half)} << Shift);
  component.SetDesignInfo(static_cast<std::int32_t>(info));
}

// What a stored description records of a component: Name when it is not
// empty, Tag when it is not 0 (its declared default). Left and Top are no
// stored properties: a component without a window has its design position
// recorded under these names, after its stored properties. Controls publish
// Left and Top of their own, which are found first.
constexpr std::array kComponentProperties{
    StringProperty<&TComponent::SetName>("Name"),
    IntegerProperty<&TComponent::SetTag>("Tag"),
    IntegerProperty<&SetDesignHalf<0>>("Left", kSmallInt),
    IntegerProperty<&SetDesignHalf<16>>("Top", kSmallInt),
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
