#pragma once
// The upgrade panel: one piece of gear from the bag raised by one level for gold
// and rune upgrades. Open shows the panel and the bag beside it in upgrade mode;
// a tap on a bag piece appoints it (the equipment panel hands it over, see
// InventoryShop::ItemInfo); the panel shows the next level's gains, the price
// and the chance, and Upgrade tries.
//
//   level L      chance              rune upgrades       gold
//   L <= 10      100 %               Common  2L + 30     Common  4L + 70
//   L > 10       100 - L, at least 7 Rare    3L + 30     Rare    8L + 70
//                                    Epic    4L + 30     Epic   12L + 70
//                                    Legend. 6L + 30     Legend.20L + 70
//
// - A success replaces the piece by the same base id one level higher (the
//   catalogue derives the record), shows it in the new-item pop-up and closes
//   the bag and the panel. A failure says "Upgrade Failed" and keeps both open
//   with the piece still appointed. Either way the full price is paid and the
//   attempt counts for the upgrade quest: a failed upgrade is not free.
// - Upgrade checks the balances first (and that the piece is still in the bag):
//   without enough of both nothing is spent and nothing happens. The button is
//   interactable only then, too.
// - If the catalogue cannot take the higher level, the piece stays as it was and
//   nothing is paid.
// - Refresh runs every frame while the panel is shown; the texts are kept in the
//   fields below and written to the widgets the panel's builder set.
// One per scene (instance). Main thread only.

#include <array>
#include <memory>
#include <string>

#include "items/StoreData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Sprite;
class Text;
class UIImage;
}  // namespace platform

namespace items {

class GearUpgrade : public platform::Component {
  public:
    GearUpgrade() = default;
    GearUpgrade(const GearUpgrade&) = default;

    static constexpr const char* kSelectText = "Select Armor";
    static constexpr const char* kFailedText = "Upgrade Failed";

    // ---- class-wide state ----
    static platform::Ref<GearUpgrade> instance;
    static bool isOpen;     // the panel is shown
    static bool isAppoint;  // a piece has been appointed since the last Open
    static std::shared_ptr<platform::Sprite> imageArmor;
    static StoreItem item;  // the appointed record (a copy; its key names it)
    static int rarity;      // 0 Common, 1 Rare, 2 Epic, 3 Legendary

    // ---- the rules ----
    // Percent chance of success at level lvl.
    static int Chance(int lvl);
    // Rune upgrades and gold for a piece of rarity index 0..3 at level lvl.
    static int PriceRunes(int rarityIndex, int lvl);
    static int PriceGold(int rarityIndex, int lvl);
    // What the next level adds: damage, defence, agility, intellect.
    static std::array<float, 4> Gains(const StoreItem& r);
    // The panel's text for an appointed record of a rarity index.
    static std::string InfoText(const StoreItem& r, int rarityIndex);

    // A bag piece handed over while the panel is open.
    static void Appoint(int rarityIndex, std::shared_ptr<platform::Sprite> icon,
                        const StoreItem& record);

    // ---- the panel ----
    platform::Ref<platform::GameObject> Panel;
    platform::Ref<platform::UIImage> iconArmor;
    platform::Ref<platform::UIImage> iconFrame;  // optional: tinted by the piece's rarity
    platform::Ref<platform::Text> textInfo;
    platform::Ref<platform::Text> textPrice;      // rune upgrades
    platform::Ref<platform::Text> textPriceGold;  // gold
    platform::Ref<platform::Button> btnUpgrade;
    // Balances beside the prices (the currency box of the bag's upgrade mode).
    platform::Ref<platform::Text> textGold, textRuneUpgrade;

    int chanceToUpgrade = 0;
    int price = 0;      // rune upgrades
    int priceGold = 0;  // gold
    std::string rar;    // the rarity label
    std::array<float, 4> plusStat{};
    // What the widgets show (kept for tests and tools).
    std::string info = kSelectText;
    bool canUpgrade = false;

    // Shows the panel and the bag in upgrade mode; clears the appointment.
    void Open();
    // Hides the panel (the bag's Hide calls it too).
    void Close();
    // Tries the appointed piece.
    void Upgrade();
    // Recomputes the values and texts from the appointed piece and the balances.
    void Refresh();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace items
