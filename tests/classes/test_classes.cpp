#include "test_classes.h"

#include <array>
#include <cstdint>

#include "protokoll/classes/published_helpers.h"

namespace classes_test {

using classes::ClassInfo;
using classes::FieldInfo;
using classes::IntegerIdentifier;
using classes::TObject;

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

namespace {

void Note(const classes::TComponent& component, std::string_view what) {
  Journal().push_back(component.Name() + " " + std::string(what));
}

// The font's values are plain fields; these are its writers.
void SetColor(TTestFont& font, std::int32_t color) {
  font.Color = color;
}
void SetHeight(TTestFont& font, int height) {
  font.Height = height;
}
void SetName(TTestFont& font, std::string name) {
  font.Name = std::move(name);
}
void SetStyle(TTestFont& font, classes::IdentifierSet style) {
  font.Style = std::move(style);
}

constexpr std::array kColours{
    IntegerIdentifier{"clRed", 0xFF},
    IntegerIdentifier{"clWindowText", static_cast<std::int32_t>(0x80000008)},
};

}  // namespace

const ClassInfo& TTestFont::StaticClass() {
  static constexpr std::array properties{
      classes::IntegerProperty<&SetColor>("Color", {"TColor", INT32_MIN, INT32_MAX}, kColours),
      classes::IntegerProperty<&SetHeight>("Height"),
      classes::StringProperty<&SetName>("Name", "TFontName"),
      classes::IdentifierSetProperty<&SetStyle>("Style", "TFontStyles"),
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
  // Visible, declared default True, is stored only when False.
  static constexpr std::array properties{
      classes::StringProperty<&C::SetCaption>("Caption", "TCaption"),
      classes::IntegerProperty<&C::SetWidth>("Width"),
      classes::BooleanProperty<&C::SetVisible>("Visible"),
      classes::ObjectProperty<&C::GetFont>("Font", "TTestFont"),
      classes::EventProperty<&C::SetOnClick>("OnClick", "TTestNotify"),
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
  static constexpr std::array properties{
      classes::IntegerProperty<&C::SetLimit>("Limit", classes::kByte),
      classes::EventProperty<&C::SetOnOverflow>("OnOverflow", "TTestCountEvent"),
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
  static constexpr std::array properties{
      classes::StringProperty<&C::SetCaption>("Caption", "TCaption"),
      classes::EventProperty<&C::SetOnCreate>("OnCreate", "TTestNotify"),
  };
  static const std::array methods{
      classes::HandlerMethod<&C::FormCreate>("FormCreate"),
      classes::HandlerMethod<&C::Panel1Click>("Panel1Click"),
      classes::HandlerMethod<&C::Counter1Overflow>("Counter1Overflow"),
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
