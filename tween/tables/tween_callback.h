// A callable given where a tween callback takes a method name ("onstart", "onupdate",
// "oncomplete", "onend"), held in a table as one more kind of boxed value. It is called as a
// method by name would be: with nothing, with the box itself, or with the one value it takes
// (the "...params" value, a value tween's current value, the end reason), and a missing or
// mismatched value is logged as for a method by name.
#pragma once

#include <any>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/engine/object.h"

namespace pagewheel::tween {

namespace detail {
// The one parameter of a callable's call operator (or of a function), as a plain type.
template <class T>
struct CallParameter;
template <class C, class R, class A>
struct CallParameter<R (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct CallParameter<R (C::*)(A) const> {
  using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct CallParameter<R (C::*)(A) noexcept> {
  using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A>
struct CallParameter<R (C::*)(A) const noexcept> {
  using type = std::remove_cvref_t<A>;
};
template <class R, class A>
struct CallParameter<R (*)(A)> {
  using type = std::remove_cvref_t<A>;
};
template <class R, class A>
struct CallParameter<R (*)(A) noexcept> {
  using type = std::remove_cvref_t<A>;
};
template <class F>
auto CallOperatorOf(int) -> decltype(&F::operator());
template <class F>
auto CallOperatorOf(long) -> F;
}  // namespace detail

// What a table accepts as a callable: a lambda (captures included), a function object or a
// function.
template <class F>
concept TweenCallable = (std::is_class_v<std::decay_t<F>> &&
                         (std::is_invocable_v<std::decay_t<F>&> || requires { &std::decay_t<F>::operator(); })) ||
                        std::is_function_v<std::remove_pointer_t<std::decay_t<F>>>;

class TweenCallback {
 public:
  TweenCallback() = default;
  template <class F>
    requires(TweenCallable<F> && !std::is_same_v<std::decay_t<F>, TweenCallback>)
  explicit TweenCallback(F&& function) {
    using Stored = std::decay_t<F>;
    function_ = std::make_shared<Stored>(std::forward<F>(function));
    invoke_ = &Invoke<Stored>;
  }

  // Calls it with the argument, boxed (null for none).
  void operator()(const std::any* argument) const {
    if (invoke_) invoke_(function_.get(), argument);
  }
  explicit operator bool() const { return invoke_ != nullptr; }
  // The callable itself when it is a Stored, else null.
  template <class Stored>
  Stored* target() const {
    return invoke_ == &Invoke<Stored> ? static_cast<Stored*>(function_.get()) : nullptr;
  }
  // The same callable object: copies of one callback are equal, two callables never are.
  bool operator==(const TweenCallback& other) const { return function_ == other.function_; }

 private:
  template <class Stored>
  static void Invoke(void* stored, const std::any* argument) {
    Stored& f = *static_cast<Stored*>(stored);
    if constexpr (std::is_invocable_v<Stored&>) {
      f();
    } else {
      using Operator = decltype(detail::CallOperatorOf<Stored>(0));
      using A = typename detail::CallParameter<Operator>::type;
      if constexpr (std::is_same_v<A, std::any>) {
        static const std::any kEmpty;
        f(argument ? *argument : kEmpty);
      } else {
        if (argument)
          if (const A* value = std::any_cast<A>(argument)) {
            f(*value);
            return;
          }
        pagewheel::engine::detail::ReportMessageArgument(typeid(A).name(), argument);
      }
    }
  }

  std::shared_ptr<void> function_;
  void (*invoke_)(void*, const std::any*) = nullptr;
};

}  // namespace pagewheel::tween
