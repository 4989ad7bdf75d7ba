#pragma once
// GameManager's operations that join the items, combat and the dungeon: the
// run's end (LoadSceneHub pays the run's loot out, ExitBattle leaves early,
// CollectEndExitArena ends an arena run), Respawn, the arena's next stage and
// the final chest's reward (ArmorFinal). The run state and StartBattle are
// core::GameManager's; this class adds to it, so GameManager::lvlMax and
// GameManager::LoadSceneHub read the same in battle code.
//
// Connect() plugs the battle flow into the lower layers once per process state
// (after every class-state reset, as the program and the game tests start):
// the parts of StartBattle above core, the dungeon's start at the equipment
// panel's creation, the character hooks of the battle controller and the run
// report's combat lines.
//
// Calling rules: a run's end happens once: after LoadSceneHub or ExitBattle has
// sent the game to the hub, further calls until the next battle starts do
// nothing (a second press of a panel button must not pay the loot twice).
// Main thread only.

#include <string>

#include "core/GameManager.h"

namespace battle {

class GameManager : public core::GameManager {
  public:
    GameManager() = delete;

    static void Connect();

    // Returns to the hub; `complete` pays the run out (a cleared level through
    // the portal): the gear through the catalogue into the bag, the currencies,
    // and lvlMax when the highest level was played. Without it the loot is lost.
    static void LoadSceneHub(bool complete);
    // The early exit: the dungeon's loot is lost; the arena's is kept.
    static void ExitBattle();
    static void CollectEndExitArena();
    // Revives the hero at the death point while respawns are left (3 in a
    // dungeon, 1 in the arena); false when none is left.
    static bool Respawn();
    // The next arena stage: 3 levels up, the hero's health carried over.
    static void NextStageArena(float heroHealth);
    // The final chest's reward for lvlGeneral: a fixed piece for levels 1 to 11,
    // a guaranteed random one from 12 on, nothing below 1.
    static void ArmorFinal();

    // The fixed final reward of a level: {type word, rarity}; {"", ""} when the
    // level has none (below 1, or from 12 on, where it is a random piece).
    struct FinalPiece {
        const char* type;
        const char* rarity;
    };
    static FinalPiece FinalPieceFor(int level);

    // A run's end is on its way to the hub.
    static bool leaving();
};

}  // namespace battle
