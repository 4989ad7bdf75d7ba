#pragma once
// The gear content, read from assets/items/items.json: the character rig's item
// list (`itemColl`: id, rarity, type and class codes, sprite id; the position in
// the list is what equipment stores), the level-1 catalogue records, the bag
// templates, the catalogue's capacity, and the merchants' stock lists and prices.
//
// Load() runs once per process on first use (Ensure) and registers each
// template as the world pick-up "Prefab/" + id. Malformed entries are logged
// and skipped; a rarity and slot without any entry is logged as an error (loot
// rolls for it then grant nothing). Tests may load their own text with
// LoadFromJson. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "items/InventoryTemplate.h"
#include "items/StoreData.h"

namespace items {

// A merchant's stock list and prices, as authored.
struct MerchantContent {
    std::string storeName;
    // What the merchant pays for a piece: this share of his own price.
    float sellShare = 0.25f;
    // Level-1 unit prices by base id (consumables) or rarity word (gear); a
    // level multiplies the price by kPricePerLevel once per level above 1.
    std::unordered_map<std::string, int> prices;
    struct Stock {
        std::string id;  // base id or consumable
        int lvl = 1;
        int count = 0;
    };
    std::vector<Stock> stock;
};

struct RigItem {
    std::string id;
    int rarity = 0;     // -1, 1, 2, 3
    int type = 0;       // 6 weapon, 7 shield, 8 armour, 9 helmet
    int classCode = 0;  // weapons: 2 sword, 7 bow
    std::string spriteId;
};

class ItemContent {
  public:
    static std::vector<RigItem> itemColl;
    static std::vector<std::shared_ptr<InventoryTemplate>> templates;  // in file order
    static std::vector<StoreItem> authored;  // the level-1 records and consumables
    static std::string storeName;
    static size_t capacity;
    static std::vector<MerchantContent> merchants;

    // Loads the shipped content unless loaded already.
    static void Ensure();
    // Replaces the content with this text; false (and a log line) when it is no content.
    static bool LoadFromJson(std::string_view text);
    static bool loaded() { return loaded_; }

    // The template of a base id or consumable; nullptr when none.
    static std::shared_ptr<InventoryTemplate> Template(std::string_view baseId);
    // The template whose `item` is the key; nullptr when none.
    static std::shared_ptr<InventoryTemplate> TemplateForKey(std::string_view key);
    // Position of a base id in itemColl; -1 when none.
    static int RigIndex(std::string_view id);
    static const RigItem* RigAt(int position);
    // The rarity word of a base id ("" when it is no rig entry).
    static std::string RarityOf(std::string_view baseId);
    // The merchant of a stock list name; nullptr when none.
    static const MerchantContent* Merchant(std::string_view storeName);

  private:
    static bool loaded_;
    static std::unordered_map<std::string, size_t> templateIndex_;
    static std::unordered_map<std::string, int> rigIndex_;
};

}  // namespace items
