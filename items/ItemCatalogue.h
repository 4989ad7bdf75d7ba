#pragma once
// The catalogue of item records and the grant of gear into the bag.
//
// One process-wide set of catalogues (`stores`, the active one `currentStore`,
// stores[0] built from the content on first use; the merchants' stock lists
// after it: records with a `count`, for sale, never the records of the bag). Every record created
// at run time goes into the active catalogue and is written to the save store under "savedName" +
// slot and its siblings; LoadItems puts them back into the same slots after a restart.
//
// Calling rules:
// - LoadItems once the save table is loaded and before any grant (the bag's
//   creation does it).
// - GetEquip is the only way gear enters the bag: it makes sure a record of
//   the key exists (deriving it from the level-1 record), adds one unit to the
//   bag and saves.
// - A full catalogue grants nothing new: it logs an error and alerts the
//   player; records granted before stay as they are.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/StoreData.h"

namespace platform {
class Sprite;
}

namespace items {

class ItemCatalogue {
  public:
    static std::vector<StoreData> stores;
    static int currentStore;
    // Display name and icon of the last grant (the crafting and chest screens show them).
    static std::string nameItem;
    static std::shared_ptr<platform::Sprite> spriteItem;
    // Item key of the last grant that added a unit ("Fang[3]"); kept until the next.
    static std::string keyItem;

    static constexpr const char* kFullAlert = "The item catalogue is full";

    // Builds stores[0] from the content, and a stock list per merchant after
    // it, unless built already.
    static void Ensure();
    static StoreData& Active();
    // The catalogue or stock list of that name; nullptr when none.
    static StoreData* Store(std::string_view storeName);
    // Free slots of a merchant's stock list beyond what he stocks (what the
    // player sells him takes them).
    static constexpr size_t kMerchantRoom = 64;
    // The active catalogue's first record of the key; nullptr when none.
    static const StoreItem* Record(std::string_view key);

    // Grants one unit of base id `name` at level `lvl`; false when nothing was granted.
    static bool GetEquip(std::string_view name, int lvl, std::string_view type,
                         std::string_view subtype);
    // Writes a record into the first free slot; its slot, or -1 when none is free.
    static int NewArrayElement(std::string_view name, std::string_view namepublic, int lvl,
                               std::string_view type, std::string_view subtype, float damage,
                               float def, float agility, float intellect);
    // Level `lvl` of a level-1 record: each non-zero stat grows lvl - 1 times.
    static StoreItem Scale(const StoreItem& levelOne, int lvl);
    // Restores the records saved under "savedName" + slot.
    static void LoadItems();
    // Writes slot k under "savedName" + k and its siblings.
    static void SaveRecord(int k);

    static constexpr int kMaxLevel = 100000;
};

}  // namespace items
