/*
 * Zeroes timeInBattle before StartBattle runs; without a TimeManager the battle still starts.
 */
#include "hub/RunStart.h"

#include "core/GameManager.h"
#include "core/TimeManager.h"

namespace hub {

void StartRun(bool isArena) {
    if (auto clock = core::TimeManager::instance) clock->timeInBattle = 0;
    core::GameManager::StartBattle(isArena);
}

}  // namespace hub
