#pragma once
// The battle flow's screens: the progress bar, the exit and loot buttons and the
// "Level clear!" banner on the battle canvas, and the win, next-stage, lose, exit
// and loot panels on a canvas of their own; all wired into the battle controller.

namespace platform {
class GameObject;
}
namespace battle {
class CharacterControls;
}

namespace scenes {

void BuildBattleFlow(platform::GameObject* canvas, battle::CharacterControls* controls);

}  // namespace scenes
