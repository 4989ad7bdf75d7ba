#pragma once
// The hero's shot points, one per facing (0 down, 1 up, 2 left, 3 right): where
// arrows and the archer's spells leave the bow. On the hero; the last one woken
// is `instance`. Main thread only.

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace combat {

class Pointers : public platform::Component {
  public:
    std::array<platform::Ref<platform::GameObject>, 4> ShotPoint;
    static Pointers* instance;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace combat
