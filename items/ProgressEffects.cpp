/*
 * Forwards each effect to its owner: counts to Quests, the pop-up to PanelNewItem, alerts and the
 * bag mark to UIScript.
 */
#include "items/ProgressEffects.h"

#include "items/PanelNewItem.h"
#include "presentation/UIScript.h"

namespace items::effects {

void CountForQuests(QuestCounter counter) {
    // Counted first, so that RefreshNotif judges the new total.
    Quests::AddProgress(static_cast<int>(counter));
    Quests::RefreshNotif();
}

void ShowNewItem(const std::string& text, std::shared_ptr<platform::Sprite> sprite) {
    if (auto pop = PanelNewItem::instance) pop->OpenPanel(text, std::move(sprite));
}

void Alert(const std::string& text) {
    presentation::UIScript::TextAllert(text);
}

void NotifyInventory() {
    presentation::UIScript::isNotifInventory = true;
}

}  // namespace items::effects
