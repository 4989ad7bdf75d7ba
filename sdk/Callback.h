#pragma once
// A callable with identity, for callback lists that must remove "the first equal
// entry": copies of one Callback compare equal, two Callbacks made from the same
// lambda do not. Construct explicitly from any callable (explicit, so overloads
// taking different Callback types never become ambiguous).

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace sdk {

template <class Sig>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
  public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Callback> &&
             std::is_invocable_r_v<R, F&, Args...>) explicit Callback(F&& f)
        : fn_(std::make_shared<const std::function<R(Args...)>>(std::forward<F>(f))) {}

    // Calling an empty callback is a programming error; test with operator bool first.
    R operator()(Args... args) const { return (*fn_)(std::forward<Args>(args)...); }
    explicit operator bool() const { return fn_ != nullptr; }
    bool operator==(const Callback& o) const { return fn_ == o.fn_; }

  private:
    std::shared_ptr<const std::function<R(Args...)>> fn_;
};

}  // namespace sdk
