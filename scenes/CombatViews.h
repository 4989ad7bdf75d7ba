#pragma once
// The battle screen's fighting controls and layers: the five attack buttons at
// the bottom right (opposite the joystick), the canvas of health bars and
// floating texts, and the scene's spell caster, hit effects and passive spells.

namespace platform {
class GameObject;
}

namespace scenes {

// The scene objects of the fight: ActiveSpellManager, SpellEffects, PassiveSpell
// and the canvas "CanvasHits".
void BuildCombat();
// The attack buttons on the battle HUD canvas.
void BuildAttackButtons(platform::GameObject* canvas);

}  // namespace scenes
