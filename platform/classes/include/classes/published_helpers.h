// Accessor templates that turn a class's readers and writers into the entries
// of its published tables:
//   .get = &classes::Getter<TProtokoll, &TProtokoll::Count>,
//   .set = &classes::Setter<TProtokoll, &TProtokoll::SetCount>,
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <type_traits>

#include "classes/component.h"
#include "classes/published.h"

namespace classes {
namespace detail {

template <typename T>
struct WriterArgument;
template <typename C, typename A>
struct WriterArgument<void (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};

template <typename T>
PropertyValue ToValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<std::int64_t>(value);
  } else {
    return PropertyValue{value};
  }
}

template <typename T>
T FromValue(const PropertyValue& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return std::get<bool>(value);
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<T>(std::get<std::int64_t>(value));
  } else if constexpr (std::is_same_v<T, std::string_view>) {
    return std::get<std::string>(value);
  } else {
    return std::get<T>(value);
  }
}

}  // namespace detail

// The caller checks the value's kind and range against the PropertyInfo first.
template <typename C, auto Reader>
PropertyValue Getter(const TObject& object) {
  return detail::ToValue((static_cast<const C&>(object).*Reader)());
}

template <typename C, auto Writer>
void Setter(TObject& object, const PropertyValue& value) {
  using Argument = typename detail::WriterArgument<decltype(Writer)>::type;
  (static_cast<C&>(object).*Writer)(detail::FromValue<Argument>(value));
}

template <typename C, typename Event, auto Writer>
void EventSetter(TObject& object, const std::any& event) {
  (static_cast<C&>(object).*Writer)(std::any_cast<const Event&>(event));
}

template <typename C, auto Reader>
bool EventAssigned(const TObject& object) {
  return static_cast<bool>((static_cast<const C&>(object).*Reader)());
}

// A published handler bound to its object: the event value of MethodInfo::bind.
template <typename C, typename Event, auto Handler>
std::any BindHandler(TObject& object) {
  return Event(&static_cast<C&>(object), Handler);
}

// A stored Integer property without a declared default:
//   IntegerProperty<TForm, &TForm::Left, &TForm::SetLeft>("Left", "FLeft", "SetLeft")
template <typename C, auto Reader, auto Writer>
constexpr PropertyInfo IntegerProperty(std::string_view name, std::string_view reader,
                                       std::string_view writer) {
  return PropertyInfo{.name = name,
                      .type_name = "Integer",
                      .kind = PropertyKind::kInteger,
                      .stored = true,
                      .reader = reader,
                      .writer = writer,
                      .min_value = INT32_MIN,
                      .max_value = INT32_MAX,
                      .get = &Getter<C, Reader>,
                      .set = &Setter<C, Writer>};
}

// The factory of ClassInfo::create.
template <typename C>
TComponent* Create(TComponent* owner) {
  return new C(owner);
}

}  // namespace classes
