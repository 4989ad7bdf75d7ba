#include "core/GameManager.h"

#include "platform/engine/ClassState.h"

namespace core {

int GameManager::lvlGeneral = 1;
int GameManager::lvlMax = 1;
int GameManager::respawnCount = 0;
bool GameManager::testMode = false;
bool GameManager::isFirstEnter = true;
std::array<bool, 3> GameManager::isActiveRune = {false, false, false};
bool GameManager::arena = false;
int GameManager::lvlArmor = 0;
int GameManager::recordLvlArena = 1;
int GameManager::curLvlArena = 0;

namespace {

const platform::ClassState::Registrar kReset("GameManager", [] {
    GameManager::lvlGeneral = 1;
    GameManager::lvlMax = 1;
    GameManager::respawnCount = 0;
    GameManager::testMode = false;
    GameManager::isFirstEnter = true;
    GameManager::isActiveRune = {false, false, false};
    GameManager::arena = false;
    GameManager::lvlArmor = 0;
    GameManager::recordLvlArena = 1;
    GameManager::curLvlArena = 0;
});

}  // namespace

}  // namespace core
