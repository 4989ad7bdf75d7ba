#pragma once
// The item catalogue: a fixed number of record slots, the authored records
// first (the level-1 record of every base id and "HealthPotion"), then free
// slots (name and namepublic ""). New records take the first free slot, so the
// used slots stay one unbroken run from slot 0 and slot numbers are stable
// across restarts. The capacity never changes after Init.
//
// Lookups by key and by base id go through indexes kept in step with every
// write, so a grant costs the same with 50 records as with 5,000.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace items {

struct InventoryTemplate;

struct StoreItem {
    std::string name;        // the item key
    std::string namepublic;  // display name; "" marks a free slot
    std::string description;
    std::shared_ptr<InventoryTemplate> template_;  // "Prefab/" + base id
    float damage = 0;
    float def = 0;
    float agility = 0;
    float intellect = 0;
    int count = 0;  // merchant stock
    int lvl = 0;
    std::string type;     // "Helmet", "Armor", "Shield", "Weapon"
    std::string subtype;  // "Sword", "Bow" or ""
    bool IsFree() const { return namepublic.empty(); }
};

class StoreData {
  public:
    std::string storeName;

    // Authored records in order, then free slots up to capacity (at least the
    // authored count).
    void Init(std::vector<StoreItem> authored, size_t capacity);
    size_t size() const { return items_.size(); }
    const StoreItem& at(size_t slot) const { return items_[slot]; }
    const std::vector<StoreItem>& items() const { return items_; }
    // Overwrites a slot (keeps the indexes true).
    void Set(size_t slot, StoreItem item);

    // First slot whose name is the key; -1 when none.
    int Find(std::string_view key) const;
    // First record named base id + a 3-character suffix with level 1; -1 when none.
    int FindLevelOne(std::string_view baseId) const;
    // First slot whose namepublic is ""; -1 when the catalogue is full.
    int FirstFree() const;
    size_t UsedCount() const;

  private:
    std::vector<StoreItem> items_;
    std::unordered_map<std::string, int> byName_;
    std::unordered_map<std::string, int> levelOne_;
    mutable int firstFree_ = 0;  // no free slot below it

    void Unindex(int slot);
    void Index(int slot);
};

}  // namespace items
