#pragma once
// The battle scene "SampleScene": the dungeon of GameManager's current level, the
// hero in its start room, the following camera, and the battle screen with the
// joystick (bottom left) and the map button (top right).
//
// RegisterBattleScene() registers the scene and its templates; BuildBattleScene()
// is what the scene runs (tests call it directly inside a construction scope).

namespace scenes {

// Orthographic size of the battle camera: 64 pixels per cell on a 720-pixel frame,
// so the 16-texel art scales by a whole number.
inline constexpr float kBattleCameraSize = 5.625f;

void RegisterBattleScene();
void BuildBattleScene();

}  // namespace scenes
