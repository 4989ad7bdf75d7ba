#pragma once
// The crafting panel: a new piece of a chosen slot and rarity, at a level near
// the highest one reached, for spare parts and gold (and legendary essence for
// legendary gear).
//
//   With L = lvlMax: levels max(L - 2, 1) .. L, drawn uniformly.
//   rarity      spare parts   gold       essence
//   Common      5L + 75       6L + 54    0
//   Rare        6L + 144      7L + 153   0
//   Epic        7L + 213      9L + 221   0
//   Legendary   9L + 351      12L + 288  3
//
// - OpenPanel resets both choices (999: none), hides the marks and frames and
//   shows the panel. ChooseArmor and ChooseRarity mark one button each.
// - Refresh (every frame while the panel is shown) writes the offer and the
//   stock; without both choices the description asks for what is missing and
//   both craft buttons are off. The normal button serves Common to Epic, the
//   legendary one Legendary; each is interactable only when every balance its
//   price asks for suffices.
// - Craft checks the balances first: one short of any of them and nothing is
//   spent. The piece is granted through the loot rolls' reward grant at the
//   drawn level (nothing in the arena, where the panel is not offered; a craft
//   that could not grant charges nothing), then shown in the new-item pop-up;
//   the panel hides and the craft counts for the quests.
// One per scene (instance). Main thread only.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace items {

class PanelCraft : public platform::Component {
  public:
    PanelCraft() = default;
    PanelCraft(const PanelCraft&) = default;

    static constexpr int kNone = 999;
    static constexpr int kSlots = 5, kRarities = 4;
    // Slot buttons: 0 "Helmet", 1 "Armor", 2 "Sword", 3 "Bow", 4 "Shield".
    static constexpr std::array<const char*, kSlots> kSlotWords = {"Helmet", "Armor", "Sword",
                                                                   "Bow", "Shield"};
    static constexpr std::array<const char*, kRarities> kRarityWords = {"Common", "Rare", "Epic",
                                                                        "Legendary"};
    static constexpr const char* kChooseBoth = "Please select an armor type and rarity";
    static constexpr const char* kChooseRarity = "Please select rarity";
    static constexpr const char* kChooseSlot = "Please select an armor type";

    // ---- class-wide state ----
    static platform::Ref<PanelCraft> instance;
    static int idArmor;   // chosen slot 0..4; 999 none
    static int idRarity;  // chosen rarity 0..3; 999 none
    static int curLvl;    // level of the last craft

    // What a craft of a rarity costs and yields at a highest level reached.
    struct Offer {
        int minLvl = 1, maxLvl = 2;  // levels minLvl .. maxLvl - 1
        int priceParts = 0, priceGold = 0, priceEssence = 0;
    };
    static Offer OfferFor(int lvlMax, int rarityIndex);
    // Whether the balances pay for it.
    static bool Affordable(const Offer& o);

    // ---- the panel ----
    platform::Ref<platform::GameObject> Panel;
    std::array<platform::Ref<platform::GameObject>, kSlots> checkMark;
    std::array<platform::Ref<platform::Button>, kSlots> buttonArmor;
    std::array<platform::Ref<platform::Button>, kRarities> buttonRarity;
    std::array<platform::Ref<platform::GameObject>, kRarities> frameRarity;
    platform::Ref<platform::Text> textDescr;
    platform::Ref<platform::Button> btnCraft, btnLegCraft;
    platform::Ref<platform::Text> textPrice, textGold;  // the normal craft's price
    platform::Ref<platform::Text> textLegPriceParts, textLegPriceEssence, textGoldLeg;
    platform::Ref<platform::Text> textCountParts, textCountEssence;  // the stock

    std::string armorType, armorRarity;  // slot word, rarity label
    int minLvl = 0, maxLvl = 0;
    int priceParts = 0, priceGold = 0, priceEssence = 0;
    // What the widgets show (kept for tests and tools).
    std::string descr = kChooseBoth;
    bool legendary = false;  // the legendary button is the one shown
    bool canCraft = false;   // the shown button is interactable

    void OpenPanel();
    void ClosePanel();
    bool isShown() const;
    void ChooseArmor(int m);
    void ChooseRarity(int m);
    void Craft();
    void Refresh();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace items
