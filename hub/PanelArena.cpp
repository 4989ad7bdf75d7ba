/*
 * Opens the arena panel and starts arena runs from it. Start() and OpenPanel() work out startLvl
 * from the stored record; Fight() turns that stage into a dungeon level, resets the state a run
 * begins with and hands over to StartRun().
 */
#include "hub/PanelArena.h"

#include <algorithm>

#include "combat/Character.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/ItemList.h"
#include "hub/RunStart.h"
#include "items/ProbabilityArmor.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"

namespace hub {

using core::GameManager;

platform::Ref<PanelArena> PanelArena::instance;
int PanelArena::startLvl = 1;
std::function<void(const std::string&)> PanelArena::alert;

namespace {

const platform::ClassState::Registrar kReset("PanelArena", [] {
    PanelArena::instance = nullptr;
    PanelArena::startLvl = 1;
    PanelArena::alert = nullptr;
});

}  // namespace

int PanelArena::StartStage(int recordLvlArena) {
    // A record of 10 gives stage 7; records of 4 or less give stage 1.
    return std::max(1, recordLvlArena - 3);
}

void PanelArena::Awake() {
    instance = platform::Ref<PanelArena>(this);
}

void PanelArena::Start() {
    if (Panel) Panel->SetActive(false);
    startLvl = StartStage(GameManager::recordLvlArena);
}

void PanelArena::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool PanelArena::isOpen() const {
    return Panel && Panel->activeSelf();
}

void PanelArena::OpenPanel() {
    if (GameManager::lvlMax < kUnlockLevel) {
        if (alert)
            alert(kLockedAlert);
        else
            platform::log::Info(kLockedAlert);
        return;
    }
    // The record may have changed since the hub started (a stage played from here).
    startLvl = StartStage(GameManager::recordLvlArena);
    if (txtLvl)
        txtLvl->text = "Record passing: Level " + std::to_string(GameManager::recordLvlArena) +
                       "\nStarting from Level " + std::to_string(startLvl);
    if (Panel) Panel->SetActive(true);
    presentation::SoundManager::Play(presentation::Sound::SelectMenu);
}

void PanelArena::ClosePanel() {
    if (Panel) Panel->SetActive(false);
}

void PanelArena::Fight() {
    // The lock is tested again because Fight() can be called without OpenPanel() having let the
    // player in.
    if (GameManager::lvlMax < kUnlockLevel) return;
    if (Panel) Panel->SetActive(false);
    // lvlGeneral takes the dungeon level and curLvlArena the stage: stage 7 is level 3 * 7 + 1 =
    // 22.
    GameManager::lvlGeneral = LevelOfStage(startLvl);
    GameManager::curLvlArena = startLvl;
    // These values live outside the panel and would carry over from an earlier run, so they are
    // cleared before StartRun().
    combat::Character::afterResp = false;
    items::ProbabilityArmor::lvlFinal = 0;
    core::ItemList::Clear();
    core::GameGPS::SetFloat(combat::Character::kArenaHealthKey, 0);
    StartRun(true);
}

}  // namespace hub
