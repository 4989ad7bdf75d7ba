/*
 * Turns authored level-1 records into records of higher levels, held in numbered slots whose
 * number is also the suffix of their save keys. Access to the lists goes through Ensure, directly
 * or by way of Active, so they are built on first use. A grant in GetEquip looks up the record,
 * makes it with Scale and NewArrayElement when it is absent, adds the unit to the bag and then
 * writes the slot with SaveRecord. LoadItems reads the same keys back, so a record's slot number
 * must not shift between a save and a load.
 */
#include "items/ItemCatalogue.h"

#include <cmath>

#include "core/GameGPS.h"
#include "items/Inventory.h"
#include "items/InventoryTemplate.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

namespace items {

std::vector<StoreData> ItemCatalogue::stores;
int ItemCatalogue::currentStore = 0;
std::string ItemCatalogue::nameItem;
std::shared_ptr<platform::Sprite> ItemCatalogue::spriteItem;
std::string ItemCatalogue::keyItem;

namespace {

// Emptying stores is what makes the next Ensure build everything again, because Ensure takes a
// non-empty list as already built.
const platform::ClassState::Registrar kReset("items::ItemCatalogue", [] {
    ItemCatalogue::stores.clear();
    ItemCatalogue::currentStore = 0;
    ItemCatalogue::nameItem.clear();
    ItemCatalogue::spriteItem.reset();
    ItemCatalogue::keyItem.clear();
});

using core::GameGPS;

std::string K(const char* what, int k) {
    return std::string(what) + std::to_string(k);
}

// Rejects NaN, infinities and magnitudes of 1e30 or more, so a damaged saved number cannot enter a
// record.
bool Finite(float v) {
    return std::isfinite(v) && std::fabs(v) < 1e30f;
}

}  // namespace

// The main catalogue goes in first because the merchants' stock below is copied and scaled from
// its records.
void ItemCatalogue::Ensure() {
    if (!stores.empty()) return;
    ItemContent::Ensure();
    StoreData main;
    main.storeName = ItemContent::storeName;
    main.Init(ItemContent::authored, ItemContent::capacity);
    stores.push_back(std::move(main));
    currentStore = 0;
    for (const MerchantContent& m : ItemContent::merchants) {
        std::vector<StoreItem> stock;
        for (const MerchantContent::Stock& e : m.stock) {
            // Taken afresh for each entry, because the push_back after this loop may reallocate
            // stores and leave an older reference dangling.
            const StoreData& s0 = stores[0];
            // Gear is found through its level-1 record and a consumable through its bare id. An id
            // that matches neither is logged and left out, and the rest of the merchant's stock is
            // still built.
            int one = s0.FindLevelOne(e.id);
            int consumable = s0.Find(e.id);
            if (one < 0 && consumable < 0) {
                platform::log::Error("Items: merchant " + m.storeName + " stocks " + e.id +
                                     ", which has no record");
                continue;
            }
            // Gear is scaled to the stocked level, while a consumable is copied as it is and its
            // level ignored. Scale keeps the level-1 name, so gear needs its key rebuilt: "Fang"
            // at level 3 becomes "Fang[3]".
            StoreItem r = one >= 0 ? Scale(s0.at(one), e.lvl) : s0.at(consumable);
            if (one >= 0) r.name = ItemKey(e.id, e.lvl);
            r.count = e.count;
            stock.push_back(std::move(r));
        }
        StoreData d;
        d.storeName = m.storeName;
        // Read before the move, since the order in which call arguments are evaluated is not fixed
        // and a moved-from vector may report a size of 0.
        const size_t n = stock.size();
        d.Init(std::move(stock), n + kMerchantRoom);
        stores.push_back(std::move(d));
    }
}

StoreData* ItemCatalogue::Store(std::string_view storeName) {
    Ensure();
    for (StoreData& s : stores)
        if (s.storeName == storeName) return &s;
    return nullptr;
}

// An index outside the list falls back to 0, the main catalogue, and the corrected value is kept
// in currentStore.
StoreData& ItemCatalogue::Active() {
    Ensure();
    if (currentStore < 0 || currentStore >= static_cast<int>(stores.size())) currentStore = 0;
    return stores[currentStore];
}

const StoreItem* ItemCatalogue::Record(std::string_view key) {
    StoreData& s = Active();
    int i = s.Find(key);
    return i < 0 ? nullptr : &s.at(i);
}

// Works on a copy, so the level-1 record stays as the base for later grants. Damage 10 at level 3
// runs the loop twice: 10 to 12 to 14.4. Level 1 runs it no times and returns the stats unchanged.
StoreItem ItemCatalogue::Scale(const StoreItem& one, int lvl) {
    StoreItem r = one;
    r.lvl = lvl;
    // Single precision, one step per level, as records have always been made.
    for (int i = 1; i < lvl; ++i) {
        if (r.damage != 0) r.damage *= 1.2f;
        if (r.agility != 0) r.agility *= 1.13f;
        if (r.def != 0) r.def *= 1.2f;
        if (r.intellect != 0) r.intellect *= 1.13f;
    }
    return r;
}

// The name must be the full key for the same lvl, because BaseId takes the suffix length from lvl
// to find the template: "Fang[12]" with 12 gives "Fang". The record goes into memory here; saving
// it is left to the caller.
int ItemCatalogue::NewArrayElement(std::string_view name, std::string_view namepublic, int lvl,
                                   std::string_view type, std::string_view subtype, float damage,
                                   float def, float agility, float intellect) {
    StoreData& s = Active();
    int slot = s.FirstFree();
    if (slot < 0) return -1;
    StoreItem r;
    r.name = name;
    r.namepublic = namepublic;
    r.lvl = lvl;
    r.type = type;
    r.subtype = subtype;
    r.damage = damage;
    r.def = def;
    r.agility = agility;
    r.intellect = intellect;
    r.template_ = ItemContent::Template(BaseId(name, lvl));
    s.Set(static_cast<size_t>(slot), std::move(r));
    return slot;
}

// The type and subtype count just when a new record has to be made; an existing record of the key
// keeps its own. The failure returns come before AddItem, so a refused grant adds no unit.
bool ItemCatalogue::GetEquip(std::string_view name, int lvl, std::string_view type,
                             std::string_view subtype) {
    if (name.empty() || lvl < 1 || lvl > kMaxLevel) {
        platform::log::Error("Items: no grant of \"" + std::string(name).substr(0, 64) +
                             "\" at level " + std::to_string(lvl));
        return false;
    }
    StoreData& s = Active();
    const std::string key = ItemKey(name, lvl);
    Inventory::SaveBatch batch;  // the unit and its record reach the store in one save
    int k = s.Find(key);
    if (k < 0) {
        int one = s.FindLevelOne(name);
        if (one < 0) {
            platform::log::Error("Items: no level-1 record of " + std::string(name) +
                                 "; nothing granted");
            return false;
        }
        StoreItem r = Scale(s.at(one), lvl);
        k = NewArrayElement(key, r.namepublic, lvl, type, subtype, r.damage, r.def, r.agility,
                            r.intellect);
        if (k < 0) {
            platform::log::Error("Items: the catalogue is full (" + std::to_string(s.size()) +
                                 " records); " + key + " was not granted");
            Inventory::Alert(kFullAlert);
            return false;
        }
    }
    nameItem = s.at(k).namepublic;
    if (auto t = ItemContent::Template(name)) {
        spriteItem = t->icon;
        // From here on TemplateForKey finds the template under this key, and a pick-up created
        // from the template carries it.
        t->item = key;
    }
    Inventory::AddItem(key, 1);
    keyItem = key;
    SaveRecord(k);
    Inventory::SaveStore();
    return true;
}

// A slot outside the catalogue is ignored. The key names must match those in LoadItems exactly,
// and savedLvl matters most: it is the one that tells LoadItems whether the slot was saved.
void ItemCatalogue::SaveRecord(int k) {
    StoreData& s = Active();
    if (k < 0 || k >= static_cast<int>(s.size())) return;
    const StoreItem& r = s.at(k);
    GameGPS::SetString(K("savedName", k), r.name);
    GameGPS::SetString(K("savedNamePublic", k), r.namepublic);
    GameGPS::SetFloat(K("savedAgility", k), r.agility);
    GameGPS::SetFloat(K("savedDamage", k), r.damage);
    GameGPS::SetFloat(K("savedIntellect", k), r.intellect);
    GameGPS::SetFloat(K("savedDef", k), r.def);
    GameGPS::SetInt(K("savedLvl", k), r.lvl);
    GameGPS::SetString(K("savedType", k), r.type);
    GameGPS::SetString(K("savedSubtype", k), r.subtype);
}

void ItemCatalogue::LoadItems() {
    Ensure();
    StoreData& s = stores[0];
    for (int p = 0; p < static_cast<int>(s.size()); ++p) {
        const std::string lvlKey = K("savedLvl", p);
        const bool saved = GameGPS::HasKey(lvlKey);
        int lvl = saved ? GameGPS::GetInt(lvlKey) : 0;
        if (lvl != 0) {
            // Starts from the record already in the slot, so fields that are not saved, such as
            // the description, keep their authored values.
            StoreItem r = s.at(p);
            r.name = GameGPS::GetString(K("savedName", p));
            r.namepublic = GameGPS::GetString(K("savedNamePublic", p));
            r.agility = GameGPS::GetFloat(K("savedAgility", p));
            r.damage = GameGPS::GetFloat(K("savedDamage", p));
            r.intellect = GameGPS::GetFloat(K("savedIntellect", p));
            r.def = GameGPS::GetFloat(K("savedDef", p));
            r.type = GameGPS::GetString(K("savedType", p));
            r.subtype = GameGPS::GetString(K("savedSubtype", p));
            r.lvl = lvl;
            // One bad field rejects the whole record, and the slot then keeps what it held before.
            bool ok = lvl >= 1 && lvl <= kMaxLevel && !r.name.empty() && !r.namepublic.empty() &&
                      Finite(r.agility) && Finite(r.damage) && Finite(r.intellect) && Finite(r.def);
            if (ok) {
                r.template_ = ItemContent::Template(BaseId(r.name, lvl));
                s.Set(static_cast<size_t>(p), std::move(r));
            } else {
                platform::log::Error("Items: the saved record " + std::to_string(p) +
                                     " is unreadable and was skipped");
            }
        }
        // Records are written into the first free slot, so the first empty slot
        // ends them; one that was saved but could not be read does not.
        if (s.at(p).name.empty() && !saved) break;
    }
}

}  // namespace items
