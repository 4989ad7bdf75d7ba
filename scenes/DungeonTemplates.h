#pragma once
// The templates the battle scene's dungeon is made of, registered under the paths
// the run setup and the generator name: tiles of the six themes, doors, the start
// marker, the portal, the scattered objects, the goblin types and the hero.
//
//   Prefab/Dungeon/Floor[Blue|Stone|Green], Wall[Blue|Stone|Wood|Green|Dirt],
//   CorridorWall[Blue|Stone|Green], Corner[Blue|Stone|Wood|Green], Door, Start,
//   Portal, Chest, Barrel, Crystal, Coin, Snow, GoblinGroup
//   Prefab/Goblin/Goblin1..3, Prefab/Hero
//
// Depths (a smaller depth is nearer the viewer): floors 1, markers on the floor
// 0.9, character shadows 0.5, corners 0.33, walls 0, decorations -2.15, barrels
// -2.5, doors -2.62, chests -2.9, the portal -3, coins -4, characters -5.5.
// Floors, walls, corners and the decorations (Crystal) take the look of the level's
// theme when the battle instancer places them (battle/BattleTheme.h).
// The combat templates (spells -6, hit effects, health bars) are registered with these.
// Registering again replaces the same templates. Main thread only.

namespace scenes {

void RegisterDungeonTemplates();

inline constexpr const char* kHeroTemplate = "Prefab/Hero";

}  // namespace scenes
