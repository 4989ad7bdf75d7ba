#pragma once
// How the hub's panels start a battle: a dungeon level (lvlGeneral set first) or
// an arena stage. Main thread only.

namespace hub {

// Resets the battle clock and starts the battle through GameManager::StartBattle
// (the run's loot emptied, the loading screen).
void StartRun(bool isArena);

}  // namespace hub
