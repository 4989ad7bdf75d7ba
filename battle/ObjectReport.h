#pragma once
// What the dungeon's objects give, told to whoever listens (a future quest) and
// written to the run report when one is open (EventName's line with the
// position and the gains that are not zero; the gold adds to the "goldFound"
// total): one call per chest opened, barrel touched for the first time, coin
// picked up and potion drunk, after the gains are in the run totals. Listeners
// must not destroy the object that tells them.
// Class-wide; main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace battle {

struct ObjectGain {
    enum class Kind { Chest, FinalChest, Barrel, Coin, Potion };
    Kind kind = Kind::Chest;
    platform::Vec3 position;
    float gold = 0;        // into the run's gold (ItemList::goldList)
    int runeUpgrades = 0;  // into the run's rune upgrades
    int spareParts = 0;    // into the run's spare parts
    int potions = 0;       // potions into the bag (a chest), or -1 (one drunk)
    float health = 0;      // health a potion gave
    int rune = -1;         // a rune granted at once (final chest): 0, 1, 2; -1 none
    std::string item;      // the gear granted at once (final chest), its coloured name
    bool goblin = false;   // a goblin jumped out (barrel)
};

class ObjectReport {
  public:
    static std::vector<std::function<void(const ObjectGain&)>> onGain;
    static void Tell(const ObjectGain& gain);
    // "chest", "finalChest", "barrel", "coin", "potion".
    static const char* Name(ObjectGain::Kind kind);
    // The run report's event: "chest_opened", "final_chest_opened", "barrel_opened",
    // "coin_picked_up", "potion_drunk".
    static const char* EventName(ObjectGain::Kind kind);
};

}  // namespace battle
