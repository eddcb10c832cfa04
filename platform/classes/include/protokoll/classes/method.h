// Method pointers: a function together with the object on which it is called.
#pragma once

#include <functional>
#include <utility>

namespace classes {

template <typename Signature>
class TMethod;

template <typename... Args>
class TMethod<void(Args...)> {
 public:
  TMethod() = default;

  // Binds `method` to `object`: TMethod<void(int)>(this, &TForm1::Protokoll1Error).
  template <typename Object>
  TMethod(Object* object, void (Object::*method)(Args...))
      : call_([object, method](Args... args) { (object->*method)(args...); }) {}

  // Binds a callable, a lambda for instance; it belongs to no object.
  template <typename Callable>
  requires std::is_invocable_r_v<void, Callable&, Args...> &&
      (!std::is_same_v<std::decay_t<Callable>, TMethod>)TMethod(Callable callable)
      : call_(std::move(callable)) {}

  // Assigned: a handler is bound.
  explicit operator bool() const { return static_cast<bool>(call_); }

  void operator()(Args... args) const { call_(std::forward<Args>(args)...); }

 private:
  std::function<void(Args...)> call_;
};

}  // namespace classes
