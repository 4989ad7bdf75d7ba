#pragma once
// The goblin-group spawner's component in the battle scene: when it wakes, one
// goblin of a chosen type stands where the spawner was placed. Needs the scene's
// BattleStarter; without one it places nothing and says so.

#include "platform/engine/Component.h"

namespace battle {

class BattleGoblinSpawn : public platform::Component {
  public:
    void Awake() override;
};

}  // namespace battle
