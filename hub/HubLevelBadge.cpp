/*
 * Compares GameManager::lvlMax with the level last shown on every Update(), and touches the label
 * and padlock only when they differ.
 */
#include "hub/HubLevelBadge.h"

#include <string>

#include "core/GameManager.h"
#include "hub/PanelArena.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace hub {

void HubLevelBadge::Update() {
    const int level = core::GameManager::lvlMax;
    if (level == shown_) return;
    shown_ = level;
    if (levelText) levelText->text = "Level " + std::to_string(level);
    if (arenaLock) arenaLock->SetActive(level < PanelArena::kUnlockLevel);
}

}  // namespace hub
