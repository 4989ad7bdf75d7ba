#pragma once
// The texts of the item card: amounts in the game's short form (VT), the stat
// comparison against the worn piece, and the card bodies.

#include <string>

namespace items {

struct StoreItem;

// The comparison after a stat: "(<color=green>+2</color>)", "(<color=red>-2</color>)",
// "" for no difference (or one that shows as 0) or nothing worn. Agility closes
// ")</color>" instead.
std::string Compare(float bagValue, const StoreItem* worn, float wornValue, bool agility);
// "<label>\nLevel: 3\nDamage: <color=#83FBC5>..." with the comparisons when worn is given.
std::string GearBody(const StoreItem& r, const std::string& rarityWord, const StoreItem* worn,
                     bool compare);

}  // namespace items
