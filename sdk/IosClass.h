#pragma once
// No iOS bridge exists in this game: creation gives none, and the manager keeps
// the built-in bridge on every platform.

#include <memory>

#include "sdk/IBridge.h"

namespace sdk {

class IosClass {
  public:
    static std::unique_ptr<IBridge> Create() { return nullptr; }
};

}  // namespace sdk
