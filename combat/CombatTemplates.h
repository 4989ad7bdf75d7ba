#pragma once
// The templates of the fight, registered under the paths the casters name:
//
//   Prefab/Spell/Explosion, Energy, Stream, Stun, Poison, LifeDrain   the hero's spells
//   Prefab/Spell/EnemyBolt, EnemySpit, EnemyOrb                       enemies' shots
//   Prefab/Spell/Arrow                                                the archer's arrow
//   Prefab/Effect/Hit0 .. Hit13                                       where blows land
//   Prefab/UI/HPBar                                                   a health bar
//
// and the parts that make an object a fighter: DressHero and DressEnemy add the
// character component, its contact areas, points, stun mark and the rig's attack,
// hit and death clips to an object that has its body, collider and rig.
// BuildHitsCanvas makes the screen canvas "CanvasHits" with the health bars' layer
// and the pool of floating texts. Registering again replaces the templates.
// Main thread only.

#include <string>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace combat {

void RegisterCombatTemplates();

// The hero: four attack areas, shot, spell, hit and head points, the rig's slash,
// heavy slash, stab and bow-shot clips with their trails, hit and death.
void DressHero(platform::GameObject* hero);

// An enemy of the rig folder `look`: class (kWarrior, kMage, kArcher) and melee
// cooldown; reach, hit points, the rig's attack (or bow shot), hit and death clips.
void DressEnemy(platform::GameObject* enemy, const std::string& look, int curClass, float cd);

// The canvas "CanvasHits" (below the battle HUD): health bars and floating texts.
platform::GameObject* BuildHitsCanvas(int sortingOrder = -1);

inline constexpr int kHitEffects = 14;  // Hit0 .. Hit13 (13: the empowered blow)

}  // namespace combat
