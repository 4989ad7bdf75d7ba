#pragma once
// The words every item screen shares: item keys (base id + "[level]"), the four
// rarities with their model codes and colour tags, the slot words of loot and
// the record types they become. Pure functions; no state.

#include <optional>
#include <string>
#include <string_view>

namespace items {

// ---- item keys ----
// Length of the "[level]" suffix: 3 below level 10, 4 below 100, 5 below 1000,
// one more per further digit.
int GetMinLength(int lvl);
// "X" at 12 -> "X[12]".
std::string ItemKey(std::string_view baseId, int lvl);
// The key less its level suffix, the length taken from lvl; the key itself when
// it is shorter than the suffix.
std::string BaseId(std::string_view key, int lvl);

// ---- rarities ----
// Model codes of the rig's item list.
inline constexpr int kCommon = -1, kRare = 1, kEpic = 2, kLegendary = 3;
struct RarityInfo {
    const char* word;      // "Common"
    int code;              // -1
    const char* colorTag;  // "<color=green>"
    int spareParts;        // given by disassembly
    int index;             // 0..3, the order of the upgrade and card backgrounds
};
// By word or by code; nullopt for anything else (codes -2 and 0 are never used).
std::optional<RarityInfo> RarityByWord(std::string_view word);
std::optional<RarityInfo> RarityByCode(int code);
// "<color=#4796FF>Rare</color>"; "" for an unknown word.
std::string RarityLabel(std::string_view word);

// ---- slots and types ----
// Type codes of the rig's item list and class codes of its weapons.
inline constexpr int kTypeWeapon = 6, kTypeShield = 7, kTypeArmor = 8, kTypeHelmet = 9;
inline constexpr int kClassSword = 2, kClassBow = 7;
struct SlotInfo {
    const char* word;     // loot word: "Helmet", "Armor", "Shield", "Sword", "Bow"
    const char* type;     // record type: "Helmet", "Armor", "Shield", "Weapon"
    const char* subtype;  // "Sword", "Bow" or ""
    int typeCode;
    int classCode;  // weapons only; 0 otherwise
};
std::optional<SlotInfo> SlotByWord(std::string_view word);
// The loot word of a record's type and subtype ("Weapon" + "Bow" -> "Bow").
std::string SlotWord(std::string_view type, std::string_view subtype);

}  // namespace items
