#pragma once
// The hub's progression screens as the player sees them, and the HUD:
//
//   BuildHud             the alert (above every panel) and, in the hub, the gold
//                        and gem pills (the gem pill opens the gem shop) and the
//                        three notice marks on the Skills, Bag and Quests buttons
//   BuildSkillsPanel     the spell list, the selected spell, "Appoint" and the
//                        attack buttons the player taps to put it on one
//   BuildQuestsPanel     six goals with progress bars, rewards and Claim buttons
//   BuildShopPanel       chests (and the free chest), gold packs, gems, runes
//   BuildNewItemPanel    the pop-up of what was obtained
//   BuildHubProgress     all of the above in the hub, with their hub buttons
//
// Each panel sits on its own canvas, hidden until its button opens it, and pops in.

namespace platform {
class GameObject;
}

namespace scenes {

// hubCanvas: the scene's HUD canvas; hub: the gold and gem pills and marks too.
platform::GameObject* BuildHud(platform::GameObject* hubCanvas, bool hub);
platform::GameObject* BuildSkillsPanel();
platform::GameObject* BuildQuestsPanel();
platform::GameObject* BuildShopPanel();
platform::GameObject* BuildNewItemPanel();
// The panels, the HUD and the Skills, Quests and Shop buttons on the hub canvas.
void BuildHubProgress(platform::GameObject* hubCanvas);
// The battle's HUD: the alert, and the new-item pop-up.
void BuildBattleProgress(platform::GameObject* canvas);

}  // namespace scenes
