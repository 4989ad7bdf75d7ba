#pragma once
// The hero's combat numbers. For now this holds the four stats that the worn
// equipment sums (class-wide: the equipment panel, the stats panel and the
// spells all read them) and the hero's class as the worn weapon makes it; the
// spell book joins it here.
//
// Calling rules:
// - Equipment changes the stats only through SetLoadStats (deltas) after
//   ResetStats at a full restore; both save the store.
// Main thread only.

#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace combat {

// Character class codes.
inline constexpr int kWarrior = 0, kMage = 1, kArcher = 2;

class ActiveSpellManager : public platform::Component {
  public:
    // Equipment totals, shown as "Strength", "Defense", "Agility", "Intelligence".
    static float mainDamage;
    static float mainDef;
    static float mainAgility;
    static float mainIntellect;
    static float diffDef;           // armour added by "Temporary Protection" while it runs; 0
    static float xDamageFromSpell;  // basic-attack multiplier; 1
    // The hero's class: kWarrior with a sword (or no weapon), kArcher with a bow.
    static int heroClass;

    // Run after every SetLoadStats (the passive spells reload from here).
    static std::vector<std::function<void()>> onStatsLoaded;

    // Adds the four values to the totals, reloads the passives and saves.
    static void SetLoadStats(float damage, float def, float agility, float intellect);
    // The totals back to 0 (a full restore of the equipment follows).
    static void ResetStats();

    // Derived numbers: health 100 + 10 per point of defence; basic damage
    // (5 + strength) x the basic-attack multiplier; armour (defence + buff)
    // x 0.8 for a warrior, x 0.9 otherwise; dodge agility / 10 up to 100 agility,
    // then 10 + (agility - 100) / 40, shown up to kMaxDodge.
    static float StartHealth();
    static float BasicDamage();
    static float Armor(int heroClass);
    static float Dodge();
    static constexpr float kMaxDodge = 27;
};

}  // namespace combat
