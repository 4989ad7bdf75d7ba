/*
 * Builds the rich-text body of a gear card, one line for each stat. GearBody formats each value
 * through VT and lets Compare append the coloured difference from the worn piece.
 */
#include "items/ItemText.h"

#include <cmath>

#include "core/NumberFormat.h"
#include "items/ItemWords.h"
#include "items/StoreData.h"
#include "presentation/VT.h"

namespace items {

using presentation::VT;

std::string Compare(float bagValue, const StoreItem* worn, float wornValue, bool agility) {
    if (!worn) return "";
    // Bag minus worn, so a positive result means the bag piece is better and is shown in green.
    float d = bagValue - wornValue;
    // A difference too small to show ("+0") is none: both values read the same.
    const std::string amount = VT::StringTransformation(std::fabs(d));
    if (d == 0 || amount == "0") return "";
    const std::string close = agility ? ")</color>" : "</color>)";
    if (d > 0) return "(<color=green>+" + amount + close;
    return "(<color=red>-" + amount + close;
}

std::string GearBody(const StoreItem& r, const std::string& rarityWord, const StoreItem* worn,
                     bool compare) {
    // Without a comparison w is null, so each Compare below returns "" and the 0 passed as the
    // worn value has no effect.
    const StoreItem* w = compare ? worn : nullptr;
    std::string s = RarityLabel(rarityWord) + "\nLevel: " + std::to_string(r.lvl);
    s += "\nDamage: <color=#83FBC5>" + VT::StringTransformation(r.damage) + "</color>" +
         Compare(r.damage, w, w ? w->damage : 0, false);
    s += "\nDefense: <color=#83FBC5>" + VT::StringTransformation(r.def) + "</color>" +
         Compare(r.def, w, w ? w->def : 0, false);
    s += "\nAgility: <color=#83FBC5>" + VT::StringTransformation(r.agility) + "</color>" +
         Compare(r.agility, w, w ? w->agility : 0, true);
    s += "\nIntelligence: <color=#83FBC5>" + VT::StringTransformation(r.intellect) + "</color>" +
         Compare(r.intellect, w, w ? w->intellect : 0, false);
    return s;
}

}  // namespace items
