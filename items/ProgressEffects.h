#pragma once
// What the upgrade, crafting and disassembly screens do besides their own
// rules: count an attempt for the quests, show the new-item pop-up, tell the
// player something short, raise the bag's notice mark. One place, so each
// screen reads as its rules and the effects stay the same everywhere.
// Main thread only.

#include <memory>
#include <string>

#include "items/Quests.h"

namespace platform {
class Sprite;
}

namespace items::effects {

// The quest counters these screens feed (the quests' own goals and store keys).
enum class QuestCounter {
    Craft = Quests::kCraft,
    Upgrade = Quests::kUpgrade,
    Disassemble = Quests::kDisassemble
};
inline constexpr const char* kCraftCountKey = Quests::kCounterKey[Quests::kCraft];
inline constexpr const char* kUpgradeCountKey = Quests::kCounterKey[Quests::kUpgrade];
inline constexpr const char* kDisassembleCountKey = Quests::kCounterKey[Quests::kDisassemble];

// One more for the counter (stored and saved at once) and the quests' mark
// raised when a goal can now be claimed.
void CountForQuests(QuestCounter counter);
// The single-item pop-up with its text and picture (the scene's, if it has one).
void ShowNewItem(const std::string& text, std::shared_ptr<platform::Sprite> sprite);
// A short message for the player (the HUD's alert).
void Alert(const std::string& text);
// Something new lies in the bag: the bag button's mark.
void NotifyInventory();

}  // namespace items::effects
