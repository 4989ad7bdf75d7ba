#include "items/ProgressEffects.h"

#include "core/GameGPS.h"
#include "items/Inventory.h"
#include "items/ProbabilityArmor.h"
#include "platform/engine/Log.h"

namespace items::effects {

namespace {
const char* KeyOf(QuestCounter c) {
    switch (c) {
        case QuestCounter::Craft:
            return kCraftCountKey;
        case QuestCounter::Upgrade:
            return kUpgradeCountKey;
        case QuestCounter::Disassemble:
            return kDisassembleCountKey;
    }
    return kCraftCountKey;
}
}  // namespace

void CountForQuests(QuestCounter counter) {
    const char* key = KeyOf(counter);
    core::GameGPS::SetInt(key, core::GameGPS::GetInt(key) + 1);
}

void ShowNewItem(const std::string& text, std::shared_ptr<platform::Sprite>) {
    platform::log::Info("New item: " + text);
}

void Alert(const std::string& text) {
    Inventory::Alert(text);
}

void NotifyInventory() {
    auto hooks = ProbabilityArmor::onNotifyInventory;
    for (auto& h : hooks)
        if (h) h();
}

}  // namespace items::effects
