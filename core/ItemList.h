#pragma once
// The loot of the current run, waiting to be paid out when the run ends: three
// parallel lists with one entry per piece of gear (its rarity word, its slot
// word and its level), and the currencies collected. Class-wide: kills, chests
// and barrels append, the run's end pays out and clears (Clear), and a new
// non-arena battle clears as well. Main thread only.

#include <string>
#include <vector>

namespace core {

class ItemList {
  public:
    static std::vector<std::string> itemRarity;  // "Common", "Rare", "Epic", "Legendary"
    static std::vector<std::string> itemType;    // "Helmet", "Armor", "Shield", "Sword", "Bow"
    static std::vector<int> itemLvl;             // level of the reward
    static float goldList;                       // gold collected in the run
    static int runeUpgradeList;                  // rune upgrades collected
    static int sparePartsList;                   // spare parts collected

    // Appends one pending gear reward to the three lists together.
    static void Add(std::string rarity, std::string type, int lvl);
    static size_t Count() { return itemRarity.size(); }
    // Empties the gear lists and the collected currencies.
    static void Clear();
};

}  // namespace core
