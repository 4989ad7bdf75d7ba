#pragma once
// The battle scene "SampleScene": the dungeon of GameManager's current level, the
// hero in its start room, the following camera, and the battle screen with the
// joystick (bottom left), the map button (top right), the attack buttons, and the
// flow's progress bar, exit buttons and panels (FlowViews.h).
//
// RegisterBattleScene() registers the scene, its templates and the battle flow's
// hooks (battle::GameManager::Connect: without them the scene has no dungeon);
// BuildBattleScene() is what the scene runs.

namespace scenes {

// Orthographic size of the battle camera: 64 pixels per cell on a 720-pixel frame,
// so the 16-texel art scales by a whole number.
inline constexpr float kBattleCameraSize = 5.625f;

void RegisterBattleScene();
void BuildBattleScene();

}  // namespace scenes
