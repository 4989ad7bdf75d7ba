#pragma once
// Removes an effect object when its animation ends: the clip's "Death" event calls
// Death(). Without an animator the object goes after `fallback` seconds, so an
// effect never stays behind.

#include "platform/engine/Component.h"

namespace combat {

class SpellDestroy : public platform::Component {
  public:
    float fallback = 2;  // seconds

    void Death();

    void Start() override;
};

}  // namespace combat
