/*
 * Passes each gain first to the listeners and then, if a run report is open, to that report as one
 * event. The listener list is static and shared by all callers, and a class-state reset empties
 * it. EventName supplies the event's name from the gain's kind.
 */
#include "battle/ObjectReport.h"

#include "core/RunReport.h"
#include "platform/engine/ClassState.h"
#include "platform/ui/RichText.h"

namespace battle {

std::vector<std::function<void(const ObjectGain&)>> ObjectReport::onGain;

namespace {

const platform::ClassState::Registrar kReset("ObjectReport", [] { ObjectReport::onGain.clear(); });

}  // namespace

void ObjectReport::Tell(const ObjectGain& gain) {
    // A copy: a listener may add or remove listeners.
    const auto listeners = onGain;
    // Listeners run before the report check, so they hear of gains even when no report is open.
    for (const auto& fn : listeners)
        if (fn) fn(gain);
    if (!core::RunReport::enabled()) return;
    // The run report's line: only what the object gave.
    core::RunReport::Fields f = {{"x", gain.position.x}, {"y", gain.position.y}};
    if (gain.gold != 0) f["gold"] = gain.gold;
    if (gain.runeUpgrades != 0) f["runeUpgrades"] = gain.runeUpgrades;
    if (gain.spareParts != 0) f["spareParts"] = gain.spareParts;
    // Tested against zero, not for being positive, so a drunk potion's -1 is written too.
    if (gain.potions != 0) f["potions"] = gain.potions;
    if (gain.health != 0) f["health"] = gain.health;
    // Rune 0 is a real rune, so absence is -1 and the test is >= 0.
    if (gain.rune >= 0) f["rune"] = gain.rune;
    // The name carries colour tags for display; the report gets plain text.
    if (!gain.item.empty()) f["item"] = platform::RichText::StripTags(gain.item);
    if (gain.goblin) f["goblin"] = true;
    core::RunReport::Emit(EventName(gain.kind), f, {{"goldFound", gain.gold}});
}

const char* ObjectReport::EventName(ObjectGain::Kind kind) {
    switch (kind) {
        case ObjectGain::Kind::Chest:
            return "chest_opened";
        case ObjectGain::Kind::FinalChest:
            return "final_chest_opened";
        case ObjectGain::Kind::Barrel:
            return "barrel_opened";
        case ObjectGain::Kind::Coin:
            return "coin_picked_up";
        case ObjectGain::Kind::Potion:
            return "potion_drunk";
    }
    // Reached only by a value outside the listed kinds.
    return "object_gain";
}

const char* ObjectReport::Name(ObjectGain::Kind kind) {
    switch (kind) {
        case ObjectGain::Kind::Chest:
            return "chest";
        case ObjectGain::Kind::FinalChest:
            return "finalChest";
        case ObjectGain::Kind::Barrel:
            return "barrel";
        case ObjectGain::Kind::Coin:
            return "coin";
        case ObjectGain::Kind::Potion:
            return "potion";
    }
    return "";
}

}  // namespace battle
