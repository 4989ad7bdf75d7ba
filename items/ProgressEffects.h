#pragma once
// What the upgrade, crafting and disassembly screens do besides their own
// rules: count an attempt for the quests, show the new-item pop-up, tell the
// player something short, raise the bag's notice mark. One place, so each
// screen reads as its rules and the effects stay the same everywhere.
// Main thread only.

#include <memory>
#include <string>

namespace platform {
class Sprite;
}

namespace items::effects {

// The quest counters these screens feed.
enum class QuestCounter { Craft, Upgrade, Disassemble };
inline constexpr const char* kCraftCountKey = "CraftItemsCount";
inline constexpr const char* kUpgradeCountKey = "UpgradeItemsCount";
inline constexpr const char* kDisassembleCountKey = "DessItemsCount";

// One more for the counter (stored at once; the caller saves) and the quests'
// notice refreshed.
void CountForQuests(QuestCounter counter);
// The single-item pop-up with its text and picture.
void ShowNewItem(const std::string& text, std::shared_ptr<platform::Sprite> sprite);
// A short message for the player.
void Alert(const std::string& text);
// Something new lies in the bag.
void NotifyInventory();

}  // namespace items::effects
