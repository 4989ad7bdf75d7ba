#pragma once
// The battle screen's fighting controls and layers: the five attack buttons at
// the bottom right (opposite the joystick), the canvas of health bars and
// floating texts, and the scene's spell caster, hit effects and passive spells.

#include <array>

#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace scenes {

// A control of the battle HUD where it is built, before the player's layout
// (combat::ControlLayout) moves and sizes it. Canvas units; position is the
// RectTransform's anchoredPosition for these anchor and pivot points.
struct HudControl {
    const char* name;  // the layout's name of it
    platform::Vec2 anchor;
    platform::Vec2 pivot;
    platform::Vec2 position;
    platform::Vec2 size;
};
// The joystick at the bottom left; the basic attack large in the bottom-right corner
// and the four spell slots on an arc around it, the health potion left of them; the
// map button at the top right.
inline constexpr std::array<HudControl, 8> kHudControls = {{
    {"Joystick", {0, 0}, {0, 0}, {70, 70}, {240, 240}},
    {"Basic", {1, 0}, {0.5f, 0.5f}, {-140, 140}, {168, 168}},
    {"Slot1", {1, 0}, {0.5f, 0.5f}, {-314, 125}, {112, 112}},
    {"Slot2", {1, 0}, {0.5f, 0.5f}, {-283, 240}, {112, 112}},
    {"Slot3", {1, 0}, {0.5f, 0.5f}, {-185, 309}, {112, 112}},
    {"Slot4", {1, 0}, {0.5f, 0.5f}, {-58, 294}, {112, 112}},
    {"HealthPotion", {1, 0}, {1, 0}, {-520, 96}, {116, 116}},
    {"MapButton", {1, 1}, {1, 1}, {-40, -36}, {150, 64}},
}};

// The scene objects of the fight: ActiveSpellManager, SpellEffects, PassiveSpell
// and the canvas "CanvasHits".
void BuildCombat();
// The attack buttons on the battle HUD canvas.
void BuildAttackButtons(platform::GameObject* canvas);
// Opens the editor of the controls' layout over the current scene (the settings
// panel's "Edit controls"); nothing when it is open already.
void OpenControlsEditor();

}  // namespace scenes
