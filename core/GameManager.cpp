#include "core/GameManager.h"

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameLoadManager.h"
#include "core/ItemList.h"
#include "core/RunReport.h"
#include "core/SPlayer.h"
#include "core/SceneNames.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/SceneManager.h"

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
platform::Ref<GameManager> GameManager::instance;
std::vector<std::function<void(bool)>> GameManager::onStartBattle;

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
    GameManager::instance = nullptr;
    GameManager::onStartBattle.clear();
});

}  // namespace

void GameManager::Awake() {
    // The first one is the instance; when it has gone with its scene, the next stands in.
    if (!instance) instance = platform::Ref<GameManager>(this);
    FirstEnter();
}

void GameManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void GameManager::FirstEnter() {
    if (!isFirstEnter) return;
    isFirstEnter = false;
    platform::Application::targetFrameRate = 60;
    lvlGeneral = GameGPS::GetInt(kLvlGeneralKey, lvlGeneral);
    lvlMax = GameGPS::GetInt(kLvlMaxKey, lvlMax);
    recordLvlArena = GameGPS::GetInt(kRecordLvlArenaKey, recordLvlArena);
    // On the boot's list, which outlives every scene: a manager that goes with its
    // scene must not take the save with it.
    SPlayer::timer.SetTimer(
        kFirstSaveSeconds,
        [] {
            SaveGame();
            SPlayer::timer.SetTimer(
                kSaveSeconds, [] { SaveGame(); }, kSaveTimerKey);
        },
        std::string(kSaveTimerKey) + ".first", 1);
}

void GameManager::StartBattle(bool isArena) {
    arena = isArena;
    if (!isArena) ItemList::Clear();
    // The runes are written as they stand, so the run starts from what is stored:
    // a rune put into an arena run is spent too (the arena's loot rolls read it),
    // not handed back by the next hub's load.
    for (int i = 0; i < 3; ++i) Currency::PlusRune(i, 0, true);
    respawnCount = 0;
    for (const auto& hook : std::vector(onStartBattle))
        if (hook) hook(isArena);
    RunReport::Emit("scene_change", {{"from", GetNameScene()},
                                     {"to", kBattleScene},
                                     {"level", lvlGeneral},
                                     {"arena", isArena}});
    GameLoadManager::NameScene = kBattleScene;
    platform::SceneManager::LoadScene(kLoadingScene);
}

void GameManager::SaveGame() {
    GameGPS::Save();
}

std::string GameManager::GetNameScene() {
    return platform::SceneManager::GetActiveSceneName();
}

}  // namespace core
