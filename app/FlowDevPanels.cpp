/*
 * Fills the current run's loot lists with fixed amounts, then has the live CharacterControls open
 * the panel asked for. Without that instance it returns before changing the lists.
 */
#include <string>

#include "app/DevPanels.h"
#include "battle/CharacterControls.h"
#include "battle/PortalScript.h"
#include "core/GameManager.h"
#include "core/ItemList.h"
#include "items/ProbabilityArmor.h"

namespace app {

void OpenBattlePanel(const std::string& panel) {
    // Tested before the lists are touched, so an unknown name leaves the run as it was.
    if (panel != "win" && panel != "lose" && panel != "exit" && panel != "loot") return;
    battle::CharacterControls* cc = battle::CharacterControls::instance;
    if (!cc) return;
    // What a few kills and a chest leave in the run's lists.
    const int level = core::GameManager::lvlGeneral;
    for (int i = 0; i < 4; ++i) items::ProbabilityArmor::AddItemInList(level, true);
    items::ProbabilityArmor::equipName.clear();
    // Added to what the run already holds: two calls add 46.8 gold, 12 and 6.
    core::ItemList::goldList += 23.4f;
    core::ItemList::runeUpgradeList += 6;
    core::ItemList::sparePartsList += 3;
    if (panel == "win") {
        battle::PortalScript::isInPortal = true;
        cc->OpenPanelWin();
    } else if (panel == "lose") {
        core::GameManager::respawnCount = 1;
        cc->GetPanelLose(true);
    } else if (panel == "exit") {
        cc->OpenExitPanel();
    } else {
        cc->PanelItemsReceived();
    }
}

}  // namespace app
