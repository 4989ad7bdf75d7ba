#include "items/ItemText.h"

#include <cmath>

#include "core/NumberFormat.h"
#include "items/ItemWords.h"
#include "items/StoreData.h"

namespace items {

std::string ShortNumber(double value) {
    if (value < 1000) return core::NumberFormat::Custom(value, "0");
    int n = 0;
    while (value >= 1000) {
        value /= 1000;
        ++n;
    }
    static const char* kSuffix[] = {"", "K", "M", "B", "T"};
    std::string suffix;
    if (n <= 4) {
        suffix = kSuffix[n];
    } else if (n <= 30) {
        suffix = std::string("A") + static_cast<char>('a' + (n - 5));
    }
    return core::NumberFormat::Custom(value, "0.##") + suffix;
}

std::string Compare(float bagValue, const StoreItem* worn, float wornValue, bool agility) {
    if (!worn) return "";
    float d = bagValue - wornValue;
    // A difference too small to show ("+0") is none: both values read the same.
    const std::string amount = ShortNumber(std::fabs(d));
    if (d == 0 || amount == "0") return "";
    const std::string close = agility ? ")</color>" : "</color>)";
    if (d > 0) return "(<color=green>+" + amount + close;
    return "(<color=red>-" + amount + close;
}

std::string GearBody(const StoreItem& r, const std::string& rarityWord, const StoreItem* worn,
                     bool compare) {
    const StoreItem* w = compare ? worn : nullptr;
    std::string s = RarityLabel(rarityWord) + "\nLevel: " + std::to_string(r.lvl);
    s += "\nDamage: <color=#83FBC5>" + ShortNumber(r.damage) + "</color>" +
         Compare(r.damage, w, w ? w->damage : 0, false);
    s += "\nDefense: <color=#83FBC5>" + ShortNumber(r.def) + "</color>" +
         Compare(r.def, w, w ? w->def : 0, false);
    s += "\nAgility: <color=#83FBC5>" + ShortNumber(r.agility) + "</color>" +
         Compare(r.agility, w, w ? w->agility : 0, true);
    s += "\nIntelligence: <color=#83FBC5>" + ShortNumber(r.intellect) + "</color>" +
         Compare(r.intellect, w, w ? w->intellect : 0, false);
    return s;
}

}  // namespace items
