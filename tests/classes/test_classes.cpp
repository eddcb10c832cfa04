#include "test_classes.h"

#include <array>
#include <cstdint>

#include "classes/published_helpers.h"

namespace classes_test {

using classes::ClassInfo;
using classes::FieldInfo;
using classes::IntegerIdentifier;
using classes::MethodInfo;
using classes::PropertyInfo;
using classes::PropertyKind;
using classes::PropertyValue;
using classes::TObject;

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

namespace {

void Note(const classes::TComponent& component, std::string_view what) {
  Journal().push_back(component.Name() + " " + std::string(what));
}

TTestFont& FontOf(TObject& o) {
  return static_cast<TTestFont&>(o);
}
const TTestFont& FontOf(const TObject& o) {
  return static_cast<const TTestFont&>(o);
}

constexpr std::array kColours{
    IntegerIdentifier{"clRed", 0xFF},
    IntegerIdentifier{"clWindowText", static_cast<std::int32_t>(0x80000008)},
};

}  // namespace

const ClassInfo& TTestFont::StaticClass() {
  static const std::array properties{
      PropertyInfo{
          .name = "Color",
          .type_name = "TColor",
          .kind = PropertyKind::kInteger,
          .min_value = INT32_MIN,
          .max_value = INT32_MAX,
          .identifiers = kColours,
          .get = [](const TObject& o) { return PropertyValue{std::int64_t{FontOf(o).Color}}; },
          .set =
              [](TObject& o, const PropertyValue& v) {
                FontOf(o).Color = static_cast<std::int32_t>(std::get<std::int64_t>(v));
              }},
      PropertyInfo{
          .name = "Height",
          .type_name = "Integer",
          .kind = PropertyKind::kInteger,
          .min_value = INT32_MIN,
          .max_value = INT32_MAX,
          .get = [](const TObject& o) { return PropertyValue{std::int64_t{FontOf(o).Height}}; },
          .set =
              [](TObject& o, const PropertyValue& v) {
                FontOf(o).Height = static_cast<int>(std::get<std::int64_t>(v));
              }},
      PropertyInfo{
          .name = "Name",
          .type_name = "TFontName",
          .kind = PropertyKind::kString,
          .get = [](const TObject& o) { return PropertyValue{FontOf(o).Name}; },
          .set = [](TObject& o,
                    const PropertyValue& v) { FontOf(o).Name = std::get<std::string>(v); }},
      PropertyInfo{.name = "Style",
                   .type_name = "TFontStyles",
                   .kind = PropertyKind::kSet,
                   .get = [](const TObject& o) { return PropertyValue{FontOf(o).Style}; },
                   .set =
                       [](TObject& o, const PropertyValue& v) {
                         FontOf(o).Style = std::get<classes::IdentifierSet>(v);
                       }},
  };
  static const ClassInfo info{
      .name = "TTestFont", .parent = &TObject::StaticClass(), .properties = properties};
  return info;
}
const ClassInfo& TTestFont::Class() const {
  return StaticClass();
}

TTestControl::TTestControl(classes::TComponent* owner) : TComponent(owner) {
  Journal().push_back("construct TTestControl");
}

void TTestControl::SetParentComponent(classes::TComponent* parent) {
  ParentComponent = parent;
  Note(*this, "parent " + parent->Name());
}
void TTestControl::Loaded() {
  ++LoadedCalls;
  Note(*this, "Loaded");
}
void TTestControl::SetCaption(std::string_view caption) {
  caption_ = caption;
  Note(*this, "Caption");
}
void TTestControl::SetWidth(int width) {
  width_ = width;
  Note(*this, "Width");
}
void TTestControl::SetVisible(bool visible) {
  visible_ = visible;
  Note(*this, "Visible");
}
void TTestControl::SetOnClick(TTestNotify handler) {
  on_click_ = std::move(handler);
  Note(*this, "OnClick");
}

const ClassInfo& TTestControl::StaticClass() {
  using C = TTestControl;
  static const std::array properties{
      PropertyInfo{.name = "Caption",
                   .type_name = "TCaption",
                   .kind = PropertyKind::kString,
                   .get = &classes::Getter<C, &C::Caption>,
                   .set = &classes::Setter<C, &C::SetCaption>},
      PropertyInfo{.name = "Width",
                   .type_name = "Integer",
                   .kind = PropertyKind::kInteger,
                   .min_value = INT32_MIN,
                   .max_value = INT32_MAX,
                   .get = &classes::Getter<C, &C::Width>,
                   .set = &classes::Setter<C, &C::SetWidth>},
      PropertyInfo{.name = "Visible",
                   .type_name = "Boolean",
                   .kind = PropertyKind::kBoolean,
                   .declared_default = 1,
                   .get = &classes::Getter<C, &C::Visible>,
                   .set = &classes::Setter<C, &C::SetVisible>},
      PropertyInfo{.name = "Align",
                   .type_name = "TAlign",
                   .kind = PropertyKind::kIdentifier,
                   .get = &classes::Getter<C, &C::Align>,
                   .set = &classes::Setter<C, &C::SetAlign>},
      PropertyInfo{.name = "Font",
                   .type_name = "TTestFont",
                   .kind = PropertyKind::kObject,
                   .get_object = [](TObject& o) -> TObject* { return &static_cast<C&>(o).Font; },
                   .object_class = &TTestFont::StaticClass()},
      PropertyInfo{.name = "OnClick",
                   .type_name = "TTestNotify",
                   .kind = PropertyKind::kEvent,
                   .event_type = typeid(TTestNotify),
                   .set_event = &classes::EventSetter<C, TTestNotify, &C::SetOnClick>,
                   .event_assigned = &classes::EventAssigned<C, &C::OnClick>},
  };
  static const ClassInfo info{.name = "TTestControl",
                              .parent = &classes::TComponent::StaticClass(),
                              .properties = properties,
                              .create = &classes::Create<C>};
  return info;
}
const ClassInfo& TTestControl::Class() const {
  return StaticClass();
}

TTestCounter::TTestCounter(classes::TComponent* owner) : TComponent(owner) {
  Journal().push_back("construct TTestCounter");
}
void TTestCounter::Loaded() {
  Note(*this, "Loaded");
}
void TTestCounter::SetLimit(std::uint8_t limit) {
  limit_ = limit;
  Note(*this, "Limit");
}
void TTestCounter::SetOnOverflow(TTestCountEvent handler) {
  on_overflow_ = std::move(handler);
  Note(*this, "OnOverflow");
}

const ClassInfo& TTestCounter::StaticClass() {
  using C = TTestCounter;
  static const std::array properties{
      PropertyInfo{.name = "Limit",
                   .type_name = "Byte",
                   .kind = PropertyKind::kInteger,
                   .min_value = 0,
                   .max_value = 255,
                   .get = &classes::Getter<C, &C::Limit>,
                   .set = &classes::Setter<C, &C::SetLimit>},
      PropertyInfo{.name = "OnOverflow",
                   .type_name = "TTestCountEvent",
                   .kind = PropertyKind::kEvent,
                   .event_type = typeid(TTestCountEvent),
                   .set_event = &classes::EventSetter<C, TTestCountEvent, &C::SetOnOverflow>,
                   .event_assigned = &classes::EventAssigned<C, &C::OnOverflow>},
  };
  static const ClassInfo info{.name = "TTestCounter",
                              .parent = &classes::TComponent::StaticClass(),
                              .properties = properties,
                              .create = &classes::Create<C>};
  return info;
}
const ClassInfo& TTestCounter::Class() const {
  return StaticClass();
}

TTestForm::TTestForm(classes::TComponent* owner) : TComponent(owner) {
  classes::RegisterClass(TTestControl::StaticClass());
  classes::RegisterClass(TTestCounter::StaticClass());
  classes::RegisterClass(TTestFont::StaticClass());
}

void TTestForm::SetCaption(std::string_view caption) {
  caption_ = caption;
  Note(*this, "Caption");
}
void TTestForm::SetOnCreate(TTestNotify handler) {
  on_create_ = std::move(handler);
  Note(*this, "OnCreate");
}
void TTestForm::FormCreate(classes::TObject*) {
  Calls.push_back("FormCreate");
}
void TTestForm::Panel1Click(classes::TObject*) {
  Calls.push_back("Panel1Click");
}
void TTestForm::Counter1Overflow(std::int32_t Count) {
  Calls.push_back("Counter1Overflow " + std::to_string(Count));
}

const ClassInfo& TTestForm::StaticClass() {
  using C = TTestForm;
  static const std::array properties{
      PropertyInfo{.name = "Caption",
                   .type_name = "TCaption",
                   .kind = PropertyKind::kString,
                   .get = &classes::Getter<C, &C::Caption>,
                   .set = &classes::Setter<C, &C::SetCaption>},
      PropertyInfo{.name = "OnCreate",
                   .type_name = "TTestNotify",
                   .kind = PropertyKind::kEvent,
                   .event_type = typeid(TTestNotify),
                   .set_event = &classes::EventSetter<C, TTestNotify, &C::SetOnCreate>,
                   .event_assigned = &classes::EventAssigned<C, &C::OnCreate>},
  };
  static const std::array methods{
      MethodInfo{.name = "FormCreate",
                 .event_type = typeid(TTestNotify),
                 .bind = &classes::BindHandler<C, TTestNotify, &C::FormCreate>},
      MethodInfo{.name = "Panel1Click",
                 .event_type = typeid(TTestNotify),
                 .bind = &classes::BindHandler<C, TTestNotify, &C::Panel1Click>},
      MethodInfo{.name = "Counter1Overflow",
                 .event_type = typeid(TTestCountEvent),
                 .bind = &classes::BindHandler<C, TTestCountEvent, &C::Counter1Overflow>},
  };
  static const std::array fields{
      FieldInfo{.name = "Panel1",
                .field_class = &TTestControl::StaticClass(),
                .set =
                    [](TObject& o, classes::TComponent* c) {
                      static_cast<C&>(o).Panel1 = static_cast<TTestControl*>(c);
                      Note(*c, "field");
                    }},
      FieldInfo{.name = "Button1",
                .field_class = &TTestControl::StaticClass(),
                .set =
                    [](TObject& o, classes::TComponent* c) {
                      static_cast<C&>(o).Button1 = static_cast<TTestControl*>(c);
                      Note(*c, "field");
                    }},
      FieldInfo{.name = "Counter1",
                .field_class = &TTestCounter::StaticClass(),
                .set =
                    [](TObject& o, classes::TComponent* c) {
                      static_cast<C&>(o).Counter1 = static_cast<TTestCounter*>(c);
                      Note(*c, "field");
                    }},
  };
  static const ClassInfo info{.name = "TTestForm",
                              .parent = &classes::TComponent::StaticClass(),
                              .properties = properties,
                              .methods = methods,
                              .fields = fields};
  return info;
}
const ClassInfo& TTestForm::Class() const {
  return StaticClass();
}

const ClassInfo& TBareForm::StaticClass() {
  static const ClassInfo info{.name = "TBareForm", .parent = &classes::TComponent::StaticClass()};
  return info;
}
const ClassInfo& TBareForm::Class() const {
  return StaticClass();
}

}  // namespace classes_test
