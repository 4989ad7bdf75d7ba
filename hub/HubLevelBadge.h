#pragma once
// Keeps the hub's buttons in step with the deepest level open to the player: the
// Play button's "Level N" and the arena's padlock (below PanelArena::kUnlockLevel;
// the HUD greys the arena button). The stored levels arrive as the scene's game
// manager wakes, after the hub's buttons were built, and a level cleared meanwhile
// raises them; so the badge looks every frame, and writes only on a change.
// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace hub {

class HubLevelBadge : public platform::Component {
  public:
    platform::Ref<platform::Text> levelText;  // "Level N" on the Play button
    platform::Ref<platform::GameObject> arenaLock;

    void Update() override;

  private:
    int shown_ = -1;
};

}  // namespace hub
