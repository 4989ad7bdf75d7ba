#pragma once
// The run state shared across the battle and the hub. Class-wide, as the rest of
// the game reads and writes it directly; ClassState resets it to the values below.

#include <array>

namespace core {

class GameManager {
  public:
    static int lvlGeneral;     // level being played (in the arena the derived level); 1
    static int lvlMax;         // highest unlocked dungeon level; 1
    static int respawnCount;   // respawns used in the current battle; 0
    static bool testMode;      // test switch read by the run setup; false
    static bool isFirstEnter;  // first creation still to happen; true
    static std::array<bool, 3> isActiveRune;  // runes applied to the current run; all false
    static bool arena;                        // the current battle is an arena run; false
    static int lvlArmor;                      // level used for arena rewards; 0
    static int recordLvlArena;                // best arena stage reached; 1
    static int curLvlArena;                   // current arena stage; 0
};

}  // namespace core
