/*
 * Stocks a save with gear and balances, and opens gear screens with a piece or choice already
 * made. The two halves meet in the constants: ApplyForgeKit grants pieces by name and level, and
 * OpenGearPanel builds item keys from the same pairs, so the kit goes first if its pieces are to
 * be shown. A screen whose instance is null is skipped.
 */
#include <string>

#include "app/DevPanels.h"
#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "items/GearUpgrade.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemWords.h"
#include "items/PanelCraft.h"
#include "items/PanelModifiers.h"

namespace app {

namespace {
// The pieces the forge kit puts in the bag.
constexpr const char* kUpgradePiece = "Runeblade";  // epic sword
constexpr int kUpgradeLevel = 12;
constexpr const char* kDisassemblePiece = "DragonCrown";  // legendary helmet
constexpr int kDisassembleLevel = 9;
}  // namespace

void ApplyForgeKit() {
    using core::Currency;
    using core::GameManager;
    GameManager::lvlMax = 12;
    // Stores the value just set in memory, so the stored level and the static one agree.
    core::GameGPS::SetInt(GameManager::kLvlMaxKey, GameManager::lvlMax);
    items::ItemCatalogue::GetEquip(kUpgradePiece, kUpgradeLevel, "Weapon", "Sword");
    items::ItemCatalogue::GetEquip(kDisassemblePiece, kDisassembleLevel, "Helmet", "");
    items::ItemCatalogue::GetEquip("HornedHelm", 11, "Helmet", "");
    items::ItemCatalogue::GetEquip("Recurve", 10, "Weapon", "Bow");
    Currency::PlusGold(2480);
    Currency::PlusRuneUpgrade(164);
    Currency::PlusSpare(612);
    Currency::PlusEssence(4);
    Currency::PlusRune(0, 3, true);
    Currency::PlusRune(1, 1, true);
    Currency::PlusRune(2, 1, true);
}

void OpenGearPanel(const std::string& panel) {
    // May be null: the upgrade screen then opens without a piece, while the disassemble branch
    // does nothing.
    auto shop = items::InventoryShop::internal;
    if (panel == "upgrade")
        if (auto up = items::GearUpgrade::instance) {
            up->Open();
            // The first piece of gear in the bag, the kit's sword if it is there.
            const std::string key = items::ItemKey(kUpgradePiece, kUpgradeLevel);
            // Without the kit's sword there is no record under this key, and the screen stays open
            // with no piece picked here.
            if (shop && items::ItemCatalogue::Record(key)) shop->ItemInfo(key);
        }
    if (panel == "craft")
        if (auto craft = items::PanelCraft::instance) {
            craft->OpenPanel();
            craft->ChooseArmor(2);   // Sword
            craft->ChooseRarity(2);  // Epic
        }
    if (panel == "craft-legendary")
        if (auto craft = items::PanelCraft::instance) {
            craft->OpenPanel();
            craft->ChooseArmor(0);   // Helmet
            craft->ChooseRarity(3);  // Legendary
        }
    if (panel == "disassemble" && shop) {
        const std::string key = items::ItemKey(kDisassemblePiece, kDisassembleLevel);
        // The piece is passed to the shop before its disassemble panel opens.
        shop->ItemInfo(key);
        shop->OpenPanelDisassemble();
    }
    // Rune 1 is selected only if none is appointed and CanSelect allows it, so an earlier choice
    // stays; the panel opens either way.
    if (panel == "runes")
        if (auto runes = items::PanelModifiers::instance) {
            // One rune in, as before a run: its button reads "Take away".
            if (items::PanelModifiers::idAppoint == items::PanelModifiers::kNone &&
                items::PanelModifiers::CanSelect(1))
                runes->SelectRune(1);
            runes->OpenPanel();
        }
}

}  // namespace app
