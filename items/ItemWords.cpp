/*
 * Holds the item key format and the fixed rarity and slot tables, with lookups by exact,
 * case-sensitive word or by code. ItemKey and BaseId are inverses as long as both get the same
 * level.
 */
#include "items/ItemWords.h"

#include <array>

namespace items {

int GetMinLength(int lvl) {
    // "[" + digits + "]": 3 below 10, 4 below 100, 5 below 1000, and one more per
    // digit beyond, so a level of 1000 or more still cuts back to its base id.
    int digits = 1;
    // Level 120 steps through 120 and 12, giving 3 digits and a suffix length of 5.
    for (int v = lvl; v >= 10; v /= 10) ++digits;
    return digits + 2;
}

std::string ItemKey(std::string_view baseId, int lvl) {
    return std::string(baseId) + "[" + std::to_string(lvl) + "]";
}

// Cuts by length alone and does not look for a bracket. "Fang[12]" at 12 loses 4 characters and
// gives "Fang", but at level 3 it would give "Fang[".
std::string BaseId(std::string_view key, int lvl) {
    size_t cut = static_cast<size_t>(GetMinLength(lvl));
    if (key.size() < cut) return std::string(key);
    return std::string(key.substr(0, key.size() - cut));
}

namespace {

// The code and the index are separate numbers: Common has code -1 but index 0.
constexpr std::array<RarityInfo, 4> kRarities{{
    {"Common", kCommon, "<color=green>", 10, 0},
    {"Rare", kRare, "<color=#4796FF>", 25, 1},
    {"Epic", kEpic, "<color=#F848FF>", 40, 2},
    {"Legendary", kLegendary, "<color=#FFA00D>", 65, 3},
}};

constexpr std::array<SlotInfo, 5> kSlotInfos{{
    {"Helmet", "Helmet", "", kTypeHelmet, 0},
    {"Armor", "Armor", "", kTypeArmor, 0},
    {"Shield", "Shield", "", kTypeShield, 0},
    {"Sword", "Weapon", "Sword", kTypeWeapon, kClassSword},
    {"Bow", "Weapon", "Bow", kTypeWeapon, kClassBow},
}};

}  // namespace

std::optional<RarityInfo> RarityByWord(std::string_view word) {
    for (const auto& r : kRarities)
        if (word == r.word) return r;
    return std::nullopt;
}

std::optional<RarityInfo> RarityByCode(int code) {
    for (const auto& r : kRarities)
        if (code == r.code) return r;
    return std::nullopt;
}

std::string RarityLabel(std::string_view word) {
    auto r = RarityByWord(word);
    if (!r) return "";
    return std::string(r->colorTag) + r->word + "</color>";
}

std::optional<SlotInfo> SlotByWord(std::string_view word) {
    for (const auto& s : kSlotInfos)
        if (word == s.word) return s;
    return std::nullopt;
}

// Weapons share one record type, so their subtype tells sword from bow.
std::string SlotWord(std::string_view type, std::string_view subtype) {
    return type == "Weapon" ? std::string(subtype) : std::string(type);
}

}  // namespace items
