#pragma once
// Destroys its object `selfdestruct_in` seconds (scaled) after it starts; 0 keeps
// it. For effects that play once (a chest's burst, a coin's sparkle).
// Main thread only.

#include "platform/engine/Component.h"

namespace battle {

class SelfDestruct : public platform::Component {
  public:
    float selfdestruct_in = 4;  // seconds

    void Start() override;
};

}  // namespace battle
