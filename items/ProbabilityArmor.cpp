/*
 * Turns random draws into gear. SlotRoll and RarityRoll fix what is wanted, PickCandidates filters
 * the rig's item list by it, Pick draws one entry and Grant passes its base id to ItemCatalogue.
 * AddItemInList stops after the rolls and only queues rarity, slot and level in core::ItemList.
 * The steps hand their results on through the static need fields, so slot and rarity must be set
 * before Pick runs.
 */
#include "items/ProbabilityArmor.h"

#include "core/GameManager.h"
#include "core/ItemList.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "presentation/UIScript.h"

namespace items {

using core::GameManager;
using platform::Random;

int ProbabilityArmor::c = 0;
std::vector<int> ProbabilityArmor::armorList;
std::string ProbabilityArmor::equipName;
int ProbabilityArmor::Rarity = 0;
int ProbabilityArmor::Type = 8;
int ProbabilityArmor::Class = 7;
std::string ProbabilityArmor::typeFotHits;
int ProbabilityArmor::chance = 0;
int ProbabilityArmor::lvlFinal = 0;
std::string ProbabilityArmor::typeFinal;
std::string ProbabilityArmor::rarityFinal;
int ProbabilityArmor::curCraftLvl = 1;
// The filter PickCandidates applies. The rolls copy it to Rarity, Type and Class, while
// ArmorAsReward sets only these fields.
int ProbabilityArmor::needRarity_ = 0;
int ProbabilityArmor::needType_ = 8;
int ProbabilityArmor::needClass_ = 7;

namespace {

// Repeats the initial values given above, so a changed default has to be changed in both places.
const platform::ClassState::Registrar kReset("items::ProbabilityArmor", [] {
    ProbabilityArmor::c = 0;
    ProbabilityArmor::armorList.clear();
    ProbabilityArmor::equipName.clear();
    ProbabilityArmor::Rarity = 0;
    ProbabilityArmor::Type = 8;
    ProbabilityArmor::Class = 7;
    ProbabilityArmor::typeFotHits.clear();
    ProbabilityArmor::chance = 0;
    ProbabilityArmor::lvlFinal = 0;
    ProbabilityArmor::typeFinal.clear();
    ProbabilityArmor::rarityFinal.clear();
    ProbabilityArmor::curCraftLvl = 1;
});

bool AnyRune() {
    for (bool r : GameManager::isActiveRune)
        if (r) return true;
    return false;
}

// An unknown rarity gives "", which callers read as nothing to show. "Epic" with "Helmet" gives
// "Epic Helmet" inside the rarity's colour tag.
std::string Colored(const std::string& rarity, const std::string& word) {
    auto r = RarityByWord(rarity);
    if (!r) return "";
    return std::string(r->colorTag) + rarity + " " + word + "</color>";
}

// "Sword" and "Bow" show the weapon icon.
std::string IconWord(const std::string& slotWord) {
    return slotWord == "Sword" || slotWord == "Bow" ? "Weapon" : slotWord;
}

void Notify() {
    presentation::UIScript::isNotifInventory = true;
}

}  // namespace

// The draw runs from 1 to 100, so the threshold is the drop chance in percent. The two rolls
// change bracket one level apart: at level 10 without a rune InList already uses its later value,
// 8, while LevelEnd still uses its early one, 10.
int ProbabilityArmor::Threshold(Roll roll, int level, bool anyRune) {
    if (roll == Roll::InList) return level < 10 ? (anyRune ? 22 : 15) : (anyRune ? 15 : 8);
    return level <= 10 ? (anyRune ? 15 : 10) : (anyRune ? 13 : 7);
}

// The bounds are cumulative upper limits. {60, 80, 93} means 60% Common, 20% Rare, 13% Epic and 7%
// Legendary; with the rune {40, 70, 85} gives 40, 30, 15 and 15.
ProbabilityArmor::Bounds ProbabilityArmor::RarityBounds(Roll roll, int level, bool epicRune) {
    if (roll == Roll::InList) {
        if (level < 10) return epicRune ? Bounds{40, 70, 85} : Bounds{60, 80, 93};
        return epicRune ? Bounds{40, 70, 91} : Bounds{65, 81, 95};
    }
    if (level <= 10) return epicRune ? Bounds{40, 70, 85} : Bounds{50, 75, 90};
    return epicRune ? Bounds{35, 65, 85} : Bounds{60, 80, 94};
}

// Each bound belongs to the lower rarity, and the bounds must ascend. With {60, 80, 93} a draw of
// 80 is Rare and 81 is Epic.
const char* ProbabilityArmor::RarityFor(int h, Bounds b) {
    if (h <= b.b1) return "Common";
    if (h <= b.b2) return "Rare";
    if (h <= b.b3) return "Epic";
    return "Legendary";
}

const char* ProbabilityArmor::WeaponFor(int draw) {
    return draw <= 50 ? "Sword" : "Bow";
}

// Each of the four slots has the same chance, and the weapon share is split again, so a sword and
// a bow come up at 12.5% each. The returned word is "Sword" or "Bow", not "Weapon", because the
// class is looked up from it.
std::string ProbabilityArmor::SlotRoll() {
    static const char* kSlots[] = {"Helmet", "Armor", "Weapon", "Shield"};
    std::string slot = kSlots[Random::Range(0, 4)];
    if (slot == "Weapon") slot = WeaponFor(Random::Range(1, 101));
    SetNeed(slot);
    return slot;
}

// The class changes only for weapons; for other slots the old one stays and PickCandidates ignores
// it. An unknown word leaves the previous need in place.
void ProbabilityArmor::SetNeed(const std::string& slotWord) {
    auto s = SlotByWord(slotWord);
    if (!s) return;
    Type = needType_ = s->typeCode;
    if (s->typeCode == kTypeWeapon) Class = needClass_ = s->classCode;
}

std::string ProbabilityArmor::RarityRoll(Roll roll) {
    int h = Random::Range(1, 101);
    std::string r =
        RarityFor(h, RarityBounds(roll, GameManager::lvlGeneral, GameManager::isActiveRune[1]));
    // Dereferenced without a check, so RarityByWord must know all four words RarityFor can return.
    Rarity = needRarity_ = RarityByWord(r)->code;
    return r;
}

// Collects positions in itemColl, not ids, so the list is valid only as long as that collection
// keeps its order.
void ProbabilityArmor::PickCandidates() {
    armorList.clear();
    ItemContent::Ensure();
    const auto& coll = ItemContent::itemColl;
    for (int i = 0; i < static_cast<int>(coll.size()); ++i) {
        const RigItem& e = coll[i];
        if (e.rarity == needRarity_ && e.type == needType_ &&
            (needType_ != kTypeWeapon || e.classCode == needClass_))
            armorList.push_back(i);
    }
}

std::string ProbabilityArmor::Pick() {
    PickCandidates();
    // Without this exit the lookup below would index an empty list.
    if (armorList.empty()) {
        platform::log::Error("Loot: no gear of rarity " + std::to_string(needRarity_) +
                             " and type " + std::to_string(needType_) + " to pick from");
        return "";
    }
    // Two steps of indexing: with armorList {4, 9, 12} and c = 1 the pick is itemColl[9].
    c = Random::Range(0, static_cast<int>(armorList.size()));
    return ItemContent::itemColl[armorList[c]].id;
}

// Accepts the "" that Pick returns when nothing fits and answers false, so callers can pass the
// pick straight in.
bool ProbabilityArmor::Grant(const std::string& baseId, int lvl, const std::string& slotWord) {
    if (baseId.empty()) return false;
    auto s = SlotByWord(slotWord);
    if (!s) return false;
    return ItemCatalogue::GetEquip(baseId, lvl, s->type, s->subtype);
}

void ProbabilityArmor::AddItemInList(int lvl, bool g) {
    // A guaranteed drop uses a draw of 1, which is below every threshold in the table.
    chance = g ? 1 : Random::Range(1, 101);
    equipName.clear();
    if (chance > Threshold(Roll::InList, GameManager::lvlGeneral, AnyRune())) return;
    c = 0;
    std::string slot = SlotRoll();
    std::string rarity = RarityRoll(Roll::InList);
    // The queued word keeps "Sword" or "Bow", so the weapon class can still be found from it at
    // payout.
    core::ItemList::Add(rarity, slot, lvl);
    equipName = Colored(rarity, slot);
    typeFotHits = IconWord(slot);
}

void ProbabilityArmor::GetArmor(bool isGuarantee) {
    armorList.clear();
    chance = isGuarantee ? 1 : Random::Range(1, 101);
    equipName.clear();
    if (chance > Threshold(Roll::LevelEnd, GameManager::lvlGeneral, AnyRune())) return;
    c = 0;
    std::string slot = SlotRoll();
    std::string rarity = RarityRoll(Roll::LevelEnd);
    Grant(Pick(), GameManager::lvlGeneral, slot);
    // An ordinary roll leaves equipName empty, so only a guaranteed piece gives the caller a text
    // to show.
    if (isGuarantee) {
        equipName = Colored(rarity, IconWord(slot));
        typeFotHits = IconWord(slot);
        Notify();
    }
}

void ProbabilityArmor::GetArmorChest(const std::string& needRar) {
    armorList.clear();
    equipName.clear();
    c = 0;
    std::string slot = SlotRoll();
    // The rarity is given rather than rolled, and there is no drop chance; only the slot and the
    // piece within it are random.
    if (auto r = RarityByWord(needRar)) Rarity = needRarity_ = r->code;
    Grant(Pick(), GameManager::lvlMax + 1, slot);
    equipName = Colored(needRar, IconWord(slot));
    typeFotHits = IconWord(slot);
    Notify();
}

bool ProbabilityArmor::ArmorAsReward(std::string type, const std::string& rarity, bool isCraft) {
    armorList.clear();
    c = 0;
    equipName.clear();
    if (auto r = RarityByWord(rarity)) {
        needRarity_ = r->code;
        equipName = Colored(rarity, type);
    }
    // Kept because type is overwritten with the slot's general type below, while Grant needs the
    // original word to find the subtype.
    const std::string slotWord = type;
    if (auto s = SlotByWord(type)) {
        needType_ = s->typeCode;
        if (s->typeCode == kTypeWeapon) needClass_ = s->classCode;
        type = s->type;
    }
    std::string baseId = Pick();
    bool granted = false;
    // The level depends on the occasion: lvlGeneral in the dungeon, lvlArmor in the arena,
    // curCraftLvl for crafting. Crafting leaves lvlFinal as it was, and crafting while arena is
    // set matches no branch and returns false.
    if (!isCraft && !GameManager::arena) {
        granted = Grant(baseId, GameManager::lvlGeneral, slotWord);
        lvlFinal = GameManager::lvlGeneral;
    } else if (!isCraft && GameManager::arena) {
        granted = Grant(baseId, GameManager::lvlArmor, slotWord);
        lvlFinal = GameManager::lvlArmor;
    } else if (isCraft && !GameManager::arena) {
        granted = Grant(baseId, curCraftLvl, slotWord);
    }
    typeFinal = type;
    rarityFinal = rarity;
    typeFotHits = type;
    return granted;
}

}  // namespace items
