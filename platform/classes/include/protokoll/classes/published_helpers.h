// One line per entry of a class's published tables. Each helper takes the
// writer (or the reader of a held object, or the handler, or the reference)
// as its template argument and the name under which a description sets it:
//
//   classes::IntegerProperty<&TProtokoll::SetLinelength>("Linelength", classes::kByte),
//   classes::EventProperty<&TProtokoll::SetOnError>("OnError", "TNotifyErrorEvent"),
//   classes::HandlerMethod<&TForm1::Button1Click>("Button1Click"),
//   classes::ComponentField<&TForm1::Edit1>("Edit1"),
//
// A writer is a member function taking the value, or a function taking the
// object and the value. The value's type must suit the helper: the build
// fails otherwise, not the reading.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "protokoll/classes/component.h"
#include "protokoll/classes/method.h"
#include "protokoll/classes/published.h"

namespace classes {

// An integer property's type, as messages name it, and its range.
struct IntegerType {
  std::string_view name;
  std::int64_t min_value;
  std::int64_t max_value;
};
inline constexpr IntegerType kInteger{"Integer", INT32_MIN, INT32_MAX};
inline constexpr IntegerType kSmallInt{"SmallInt", INT16_MIN, INT16_MAX};
inline constexpr IntegerType kByte{"Byte", 0, 255};

namespace detail {

template <typename T>
struct WriterTraits;
template <typename C, typename A>
struct WriterTraits<void (C::*)(A)> {
  using Class = C;
  using Argument = std::remove_cvref_t<A>;
};
template <typename C, typename A>
struct WriterTraits<void (*)(C&, A)> {
  using Class = C;
  using Argument = std::remove_cvref_t<A>;
};

template <auto Writer>
using WriterClass = typename WriterTraits<decltype(Writer)>::Class;
template <auto Writer>
using WriterArgument = typename WriterTraits<decltype(Writer)>::Argument;

template <typename T>
inline constexpr bool kIsEvent = false;
template <typename... Args>
inline constexpr bool kIsEvent<TMethod<void(Args...)>> = true;

template <typename T>
T FromValue(const PropertyValue& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return std::get<bool>(value);
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(std::get<std::int64_t>(value));  // the range is checked before
  } else if constexpr (std::is_same_v<T, std::string_view>) {
    return std::get<std::string>(value);
  } else {
    return std::get<T>(value);
  }
}

// The reader has checked the value's kind and range against the entry.
template <auto Writer>
void Set(TObject& object, const PropertyValue& value) {
  std::invoke(Writer, static_cast<WriterClass<Writer>&>(object),
              FromValue<WriterArgument<Writer>>(value));
}

template <auto Writer>
void SetEvent(TObject& object, const std::any& event) {
  std::invoke(Writer, static_cast<WriterClass<Writer>&>(object),
              std::any_cast<const WriterArgument<Writer>&>(event));
}

template <typename Reader>
struct ReaderTraits;
template <typename C, typename Held>
struct ReaderTraits<Held& (C::*)()> {
  using Class = C;
  using Object = Held;
};

template <auto Reader>
TObject* HeldObject(TObject& object) {
  using Class = typename ReaderTraits<decltype(Reader)>::Class;
  return &(static_cast<Class&>(object).*Reader)();
}

template <typename Handler>
struct HandlerTraits;
template <typename C, typename... Args>
struct HandlerTraits<void (C::*)(Args...)> {
  using Class = C;
  using Event = TMethod<void(Args...)>;
};

template <typename Reference>
struct ReferenceTraits;
template <typename C, typename Component>
struct ReferenceTraits<Component * C::*> {
  using Class = C;
  using Type = Component;
};

template <auto Reference>
void SetReference(TObject& object, TComponent* component) {
  using Traits = ReferenceTraits<decltype(Reference)>;
  static_cast<typename Traits::Class&>(object).*Reference =
      static_cast<typename Traits::Type*>(component);
}

}  // namespace detail

template <auto Writer>
constexpr PropertyInfo StringProperty(std::string_view name,
                                      std::string_view type_name = "String") {
  using Argument = detail::WriterArgument<Writer>;
  static_assert(std::is_same_v<Argument, std::string> || std::is_same_v<Argument, std::string_view>,
                "a string property's writer takes a string");
  return PropertyInfo{.name = name,
                      .type_name = type_name,
                      .kind = PropertyKind::kString,
                      .set = &detail::Set<Writer>};
}

template <auto Writer>
constexpr PropertyInfo BooleanProperty(std::string_view name) {
  static_assert(std::is_same_v<detail::WriterArgument<Writer>, bool>,
                "a Boolean property's writer takes a bool");
  return PropertyInfo{.name = name,
                      .type_name = "Boolean",
                      .kind = PropertyKind::kBoolean,
                      .set = &detail::Set<Writer>};
}

// `identifiers`: names the property takes in place of a number (clWindowText).
template <auto Writer>
constexpr PropertyInfo IntegerProperty(std::string_view name, IntegerType type = kInteger,
                                       std::span<const IntegerIdentifier> identifiers = {}) {
  using Argument = detail::WriterArgument<Writer>;
  static_assert(std::is_integral_v<Argument> && !std::is_same_v<Argument, bool>,
                "an integer property's writer takes an integer");
  return PropertyInfo{.name = name,
                      .type_name = type.name,
                      .kind = PropertyKind::kInteger,
                      .min_value = type.min_value,
                      .max_value = type.max_value,
                      .identifiers = identifiers,
                      .set = &detail::Set<Writer>};
}

// A set of names: Font.Style = [fsBold, fsItalic].
template <auto Writer>
constexpr PropertyInfo IdentifierSetProperty(std::string_view name, std::string_view type_name) {
  static_assert(std::is_same_v<detail::WriterArgument<Writer>, IdentifierSet>,
                "a set property's writer takes an IdentifierSet");
  return PropertyInfo{.name = name,
                      .type_name = type_name,
                      .kind = PropertyKind::kSet,
                      .set = &detail::Set<Writer>};
}

// The event's type is the writer's argument, a TMethod.
template <auto Writer>
constexpr PropertyInfo EventProperty(std::string_view name, std::string_view type_name) {
  using Event = detail::WriterArgument<Writer>;
  static_assert(detail::kIsEvent<Event>, "an event property's writer takes a TMethod");
  return PropertyInfo{.name = name,
                      .type_name = type_name,
                      .kind = PropertyKind::kEvent,
                      .event_type = &typeid(Event),
                      .set_event = &detail::SetEvent<Writer>};
}

// A held object whose own properties a description sets (Font.Height);
// `Reader` returns a reference to it.
template <auto Reader>
constexpr PropertyInfo ObjectProperty(std::string_view name, std::string_view type_name) {
  using Object = typename detail::ReaderTraits<decltype(Reader)>::Object;
  static_assert(std::is_base_of_v<TObject, Object>, "an object property holds a TObject");
  return PropertyInfo{.name = name,
                      .type_name = type_name,
                      .kind = PropertyKind::kObject,
                      .get_object = &detail::HeldObject<Reader>};
}

// A published handler bound to its object: the event value of MethodInfo::bind.
template <typename C, typename Event, auto Handler>
std::any BindHandler(TObject& object) {
  return Event(&static_cast<C&>(object), Handler);
}

// A published handler; its event type follows from its signature.
template <auto Handler>
MethodInfo HandlerMethod(std::string_view name) {
  using Traits = detail::HandlerTraits<decltype(Handler)>;
  using Event = typename Traits::Event;
  return MethodInfo{.name = name,
                    .event_type = &typeid(Event),
                    .bind = &BindHandler<typename Traits::Class, Event, Handler>};
}

// A published reference to an owned component, of the reference's class.
template <auto Reference>
FieldInfo ComponentField(std::string_view name) {
  using Component = typename detail::ReferenceTraits<decltype(Reference)>::Type;
  return FieldInfo{.name = name,
                   .field_class = &Component::StaticClass(),
                   .set = &detail::SetReference<Reference>};
}

// The factory of ClassInfo::create.
template <typename C>
TComponent* Create(TComponent* owner) {
  return new C(owner);
}

}  // namespace classes
