#pragma once
// The pool of floating texts on the battle canvas: when it wakes it hides the
// template and makes `objectCount` copies of it under its own object, which
// become Hits::sample (replacing an older pool's). Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace combat {

class HitsComponent;

class HitsPool : public platform::Component {
  public:
    platform::Ref<HitsComponent> sample;  // the template text
    int objectCount = 50;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace combat
