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
//   BuildHubProgress     the panels in the hub, among the hub's panels (the hub
//                        lays out their buttons and builds the HUD over them)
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
// The panels, added to the hub's (AddHubPanel) while the hub is built.
void BuildHubProgress(platform::GameObject* hubCanvas);
// The battle's HUD: the alert, and the new-item pop-up.
void BuildBattleProgress(platform::GameObject* canvas);

}  // namespace scenes
