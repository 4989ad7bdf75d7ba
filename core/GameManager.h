#pragma once
// The run state shared across the battle and the hub, and the start of a battle.
//
//   fields       class-wide, as the rest of the game reads and writes them
//                directly; ClassState resets them to the values noted.
//   component    one in each scene that plays (hub, battle). The first one made
//                in a process reads the stored levels and starts the save every
//                6 s (FirstEnter); later ones only stand in the scene.
//   StartBattle  what every way into a battle does (the level select, the arena,
//                the next arena stage): the run's loot starts empty, the
//                respawns are counted afresh, and the loading screen brings in
//                the battle scene. The parts that belong to higher layers (the
//                loot rolls' final level, the hero's quiet start, the portal,
//                the arena's equipment) run through onStartBattle, which the
//                battle flow registers (battle::GameManager::Connect).
// The operations that join items, combat and the dungeon at a run's end (the
// payout, respawn, the final reward) are battle::GameManager's.
// Main thread only.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace core {

class GameManager : public platform::Component {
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

    static platform::Ref<GameManager> instance;  // the first one made

    // Store keys of the levels.
    static constexpr const char* kLvlGeneralKey = "lvlGeneral";
    static constexpr const char* kLvlMaxKey = "lvlMax";
    static constexpr const char* kRecordLvlArenaKey = "recordLvlArena";
    static constexpr const char* kCurHealthArenaKey = "curHealthArena";
    // The periodic save: first after kFirstSaveSeconds, then every kSaveSeconds (real time).
    static constexpr float kFirstSaveSeconds = 3, kSaveSeconds = 6;
    static constexpr const char* kSaveTimerKey = "GameManager.SaveGame";

    // The hero template a respawn makes (an instance field of the scene's manager).
    std::string playerTemplate = "Prefab/Hero";

    // Parts of StartBattle from higher layers, run after the run state is reset
    // (isArena as given).
    static std::vector<std::function<void(bool isArena)>> onStartBattle;

    // Once per process, with the save table loaded: 60 frames a second, the stored
    // levels ("lvlGeneral", "lvlMax", "recordLvlArena", the values in memory as
    // defaults), the periodic save on the boot's timer list. Later calls do nothing.
    static void FirstEnter();
    // Starts a dungeon run (isArena false) or an arena stage through the loading screen.
    static void StartBattle(bool isArena);
    // The periodic save (the store writes nothing before the tutorial is over).
    static void SaveGame();
    // The active scene's name.
    static std::string GetNameScene();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace core
