#pragma once
// Class-wide (static) game state registers a reset here, so tests and a new
// game start from a clean process state with ClassState::ResetAll().
//
//   static const platform::ClassState::Registrar kReset("GameManager", [] { ... });

#include <functional>
#include <string>

namespace platform {

class ClassState {
  public:
    using ResetFn = std::function<void()>;

    struct Registrar {
        Registrar(std::string name, ResetFn reset);
    };

    static void Register(std::string name, ResetFn reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
    static size_t Count();
};

}  // namespace platform
