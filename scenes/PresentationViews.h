#pragma once
// The presentation pieces of the hub and the battle: the settings panel with the
// button that opens it (a cog in the hub, a pause button in battle), the tutorial
// overlay with its frames on the real controls, the scene's music, and the rating
// dialog's page "Prefab/GuidePage".

namespace platform {
class GameObject;
}

namespace scenes {

// Hub: the settings button and panel on the hub canvas, the tutorial overlay, music.
void BuildHubPresentation(platform::GameObject* hubCanvas);
// Battle: the pause button (it opens the settings and stops game time), the battle
// tutorial overlay, battle music.
void BuildBattlePresentation(platform::GameObject* canvas);
// The rating dialog's page (again: replaces it).
void RegisterGuidePage();

}  // namespace scenes
