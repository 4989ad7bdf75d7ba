#pragma once
// The dungeon's objects as the battle scene uses them: the chest (ordinary and
// final), the barrel, the coin, the decorations and their effects, each with the
// points its script needs, and the health potion button of the battle screen.

namespace platform {
class GameObject;
}
namespace battle {
class CharacterControls;
}

namespace scenes {

// Registers the object templates under Prefab/Dungeon/ (Chest, Barrel, Coin,
// Crystal and the effects) and checks them: a template that lacks a point its
// script needs is logged as an error here, at load.
void RegisterDungeonObjectTemplates();
// The templates the load check covers.
const char* const* CheckedObjectTemplates(int* count);

// The potion button at the right of the battle screen, left of the attack buttons;
// the battle controller hides it in the arena.
void BuildPotionButton(platform::GameObject* canvas, battle::CharacterControls* controls);

}  // namespace scenes
