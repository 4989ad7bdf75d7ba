/*
 * Holds the run's loot in static lists and totals that start empty and return to empty through
 * Clear, which the class reset also uses.
 */
#include "core/ItemList.h"

#include "platform/engine/ClassState.h"

namespace core {

std::vector<std::string> ItemList::itemRarity;
std::vector<std::string> ItemList::itemType;
std::vector<int> ItemList::itemLvl;
float ItemList::goldList = 0;
int ItemList::runeUpgradeList = 0;
int ItemList::sparePartsList = 0;

namespace {
const platform::ClassState::Registrar kReset("core::ItemList", [] { ItemList::Clear(); });
}

void ItemList::Add(std::string rarity, std::string type, int lvl) {
    // All three lists grow together, so one index describes one piece; Count relies on this and
    // reads only itemRarity.
    itemRarity.push_back(std::move(rarity));
    itemType.push_back(std::move(type));
    itemLvl.push_back(lvl);
}

void ItemList::Clear() {
    itemRarity.clear();
    itemType.clear();
    itemLvl.clear();
    goldList = 0;
    runeUpgradeList = 0;
    sparePartsList = 0;
}

}  // namespace core
