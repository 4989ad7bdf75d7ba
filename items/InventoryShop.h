#pragma once
// The equipment panel beside the bag: the hero's four slots (helmet, armour,
// shield, weapon), putting gear on and taking it off, the hero's stats from
// what is worn, the hero rig's looks, and the item card (stats, level, rarity,
// the comparison with the worn piece, the count in the bag), and the merchant
// grid where the player buys and sells against the bag's money (Merchant).
//
// Slot state lives in the save store (worn flag, worn key, rig-list position
// per slot) and is re-applied at every start (StartEquip). A stored key that
// names no record, or a position outside the rig list, is logged and left
// alone: the slot shows empty, and nothing stored is changed until the player
// equips that slot again. A bow and a shield are never worn together.
// Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/Merchant.h"
#include "platform/engine/Component.h"

namespace platform {
class Sprite;
class UIImage;
}  // namespace platform
namespace combat {
class CharacterRig;
}

namespace items {

struct StoreItem;

enum class Slot { Helmet = 0, Armor = 1, Shield = 2, Weapon = 3 };
inline constexpr int kSlots = 4;

// What a slot picture shows: the worn record, or nothing.
struct EquipIcon {
    std::string nameIcon;  // item key of the worn record; "" when empty
    int lvl = 0;
    std::string subtype;  // weapon and shield
    bool isEquip = false;
};

// The item card's content, drawn by the panel.
struct ItemCard {
    bool shown = false;
    std::string title = "-- // --";
    std::string body = "-- // --";
    std::string count;  // units in the bag; "" for none
    std::shared_ptr<platform::Sprite> picture;
    int rarityIndex = -1;  // background 0..3; -1 for the default
    bool equipButton = false, equipOffButton = false;
    bool buttonsInteractable = false;
    // The offer to take a bag piece apart (outside a battle): the normal button
    // with its spare parts, or for legendary gear the one with parts and essence.
    bool disassembleButton = false, disassembleButtonLeg = false;
    std::string textParts, textPartsLeg, textEssence;
};

// The merchant's deal as the panel shows it.
struct ShopCard {
    bool shown = false;  // slider, label and buttons shown and enabled
    std::string title = "-- // --";
    std::string body = "-- // --";
    std::string countLabel;  // "Количество: 1"
    std::string priceLabel;  // what the deal costs or brings
    std::string applyLabel;  // "Buy" or "Sell"
    bool canApply = false;   // the purse and the bags allow it
    std::shared_ptr<platform::Sprite> picture;
    int rarityIndex = -1;
};

class InventoryShop : public platform::Component {
  public:
    static platform::Ref<InventoryShop> internal;
    static bool isFirstEnter;
    static bool Active;  // the merchant grid is shown
    static bool isShop;  // a merchant deal is pending
    static constexpr const char* kMerchantStore = "Merchant";

    // Store keys per slot: worn flag, worn key, rig-list position.
    static const char* FlagKey(Slot s);
    static const char* NameKey(Slot s);
    static const char* PosKey(Slot s);
    static constexpr const char* kFirstEnterKey = "isFirstEnter";
    // Run when a panel is created in a battle (any scene but the hub and the first
    // one), before its start: the battle generates its dungeon here, once per battle.
    static std::vector<std::function<void()>> onCreatedInBattle;
    // The slot of a record type ("Weapon" for swords and bows); false for others.
    static bool SlotOf(std::string_view type, Slot& out);

    platform::Ref<combat::CharacterRig> Character;
    std::array<EquipIcon, kSlots> slots;
    std::array<platform::Ref<platform::UIImage>, kSlots> slotImages;  // set by the panel
    std::string storeItem;                                            // key of the selected record
    std::string oldStoreItem;  // key displaced by the last equip
    ItemCard card;
    // The bag piece the card offers to take apart, its rarity word and its yield.
    std::string itemToDisassemble;
    std::string rarityItem;
    int sparePartsNum = 0;
    Merchant merchant;
    ShopCard shopCard;
    std::function<void()> redraw;  // the panel redraws slots and card

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The first start's gear (rig positions 3, 2, 1, 0 and a health potion).
    void FirstEquip();
    // Re-applies the stored slots to the stats, the pictures and the rig.
    void StartEquip();
    // Puts the selected bag record on.
    void Equip();
    // Takes the selected worn record off, back into the bag.
    void EquipOff();
    // Shows the card of the piece worn in the slot of a type word.
    void Click(std::string_view type);
    // Shows the card of a bag item (its key).
    void ItemInfo(std::string_view key);
    void CloseCard();

    // ---- disassembly (outside a battle) ----
    static constexpr int kLegendaryEssence = 1;  // what a legendary piece adds besides its parts
    // Asks before the card's piece is taken apart.
    void OpenPanelDisassemble();
    // Takes one unit of the card's piece apart: its spare parts (10, 25, 40, 65
    // by rarity) and one legendary essence for legendary gear. Nothing happens
    // for a piece no longer in the bag, a consumable, or in a battle.
    void Disassemble();

    // The record worn in a slot; nullptr when empty.
    const StoreItem* WornRecord(Slot s) const;

    // ---- the merchant grid ----
    // Shows the merchant of that stock list beside the bag.
    void Open(std::string_view storeName);
    // A deal over a stack of the bag (to sell) or of the merchant (to buy).
    void ShopBegin(std::string_view key, bool fromBag);
    void ShopSlider(int count);
    // Trades the deal's units; a refused deal stays open and the player is told why.
    void ShopApply();
    void ShopCancel();
    // Re-packs the merchant grid.
    void Sort();
    // Hides the merchant grid.
    void Hide();

  private:
    void Dress(Slot s, const StoreItem& r, int rigPos);
    void Undress(Slot s);
    void ClearSlot(Slot s);
    void ShowSlot(Slot s, const StoreItem* r);
    void GiveBack(const StoreItem& r);
    void Changed();
    void FindHero();
    void ShowDeal();
};

}  // namespace items
