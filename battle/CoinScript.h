#pragma once
// A coin on the dungeon floor: worth between 1 and 4 gold (a fraction kept, so
// coins add up to fractional gold in the run's total), picked up when the hero
// walks over it. Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace battle {

class CoinScript : public platform::Component {
  public:
    static constexpr float kDepth = -4;

    std::string impact;                            // template of the sparkle where it was picked up
    float amount = 0;                              // gold, drawn at Start
    platform::Ref<platform::GameObject> hitPoint;  // where the gain floats (own position if none)

    // The pick-up: sparkle, "+" and the whole gold floating, the run's gold, the
    // coin sound; the coin is then gone (inactive).
    void PickUp();

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;
};

}  // namespace battle
