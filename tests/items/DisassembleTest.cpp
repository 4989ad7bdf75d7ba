/*
 * Checks taking gear apart for spare parts, with one essence on top for a legendary piece. The
 * yield tests go the whole way: put a stack in the bag, focus it so the shop fills its card, open
 * the panel, confirm, then compare balances, bag and counter. The others cover the refusals for
 * potions, worn pieces and a battle scene, calling Disassemble directly as well as looking at the
 * buttons.
 */
#include <gtest/gtest.h>

#include "core/Currency.h"
#include "core/SceneNames.h"
#include "items/Inventory.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemWords.h"
#include "items/PanelDisassemble.h"
#include "items/ProgressEffects.h"
#include "platform/engine/SceneManager.h"
#include "tests/items/ProgressFixture.h"

namespace {

using items::Inventory;
using items::ItemCatalogue;
using itemstest::Balances;

// The essence value also picks the button and text field to check: 0 means the ordinary ones, 1
// the legendary ones. Other values would match neither button.
struct YieldCase {
    const char* base;
    const char* type;
    int parts, essence;
};

class DisassembleYieldTest : public itemstest::ProgressTest,
                             public ::testing::WithParamInterface<YieldCase> {};

TEST_P(DisassembleYieldTest, OneUnitBecomesItsSpareParts) {
    const YieldCase& c = GetParam();
    const std::string key = items::ItemKey(c.base, 3);
    // Granted twice to make a stack of two, so that taking one unit apart can be told from
    // removing the whole stack.
    ItemCatalogue::GetEquip(c.base, 3, c.type, "");
    ItemCatalogue::GetEquip(c.base, 3, c.type, "");
    Set({5, 5, 0, 0});
    Inventory::Focus(key);
    const items::ItemCard& card = shop->card;
    EXPECT_EQ(card.disassembleButton, c.essence == 0);
    EXPECT_EQ(card.disassembleButtonLeg, c.essence == 1);
    EXPECT_EQ(c.essence ? card.textPartsLeg : card.textParts, std::to_string(c.parts));
    EXPECT_EQ(card.textEssence, c.essence ? "1" : "");

    shop->OpenPanelDisassemble();
    EXPECT_TRUE(disassemble->isShown());
    shop->Disassemble();
    // Gold stays at 5 and the yield is added to the parts: StartHelmet gives 5 + 10 = 15,
    // LegendaryHelmet 5 + 65 = 70 and one essence.
    EXPECT_EQ(Now(), (Balances{5, 5 + c.parts, 0, c.essence}));
    EXPECT_EQ(Inventory::CountItem(key), 1) << "one unit of the stack";
    EXPECT_FALSE(disassemble->isShown());
    EXPECT_FALSE(shop->card.shown);
    EXPECT_EQ(Counter(items::effects::kDisassembleCountKey), 1);
    // Reads the stored value too, so the new balance is shown to be saved and not just held in
    // memory.
    EXPECT_EQ(core::GameGPS::GetInt(core::Currency::kSpareParts), 5 + c.parts);

    // One unit is still in the bag, so a selection left over from the first press would take it
    // apart as well.
    shop->Disassemble();  // a second press of the same button
    EXPECT_EQ(Inventory::CountItem(key), 1) << "takes nothing more apart";
    EXPECT_EQ(Counter(items::effects::kDisassembleCountKey), 1);
}

INSTANTIATE_TEST_SUITE_P(ByRarity, DisassembleYieldTest,
                         ::testing::Values(
                             // base id, type, spare parts, essence
                             YieldCase{"StartHelmet", "Helmet", 10, 0},
                             YieldCase{"RareArmor", "Armor", 25, 0},
                             YieldCase{"EpicShield", "Shield", 40, 0},
                             YieldCase{"LegendaryHelmet", "Helmet", 65, 1}));

class DisassembleTest : public itemstest::ProgressTest {};

TEST_F(DisassembleTest, APotionAndAWornPieceAreNeverTakenApart) {
    Inventory::AddItem("HealthPotion", 2);
    Inventory::Focus("HealthPotion");
    EXPECT_FALSE(shop->card.disassembleButton);
    EXPECT_FALSE(shop->card.disassembleButtonLeg);
    // The fields are filled by hand, bypassing card and panel, to show that Disassemble checks the
    // item's kind itself.
    shop->itemToDisassemble = "HealthPotion";
    shop->sparePartsNum = 10;
    shop->Disassemble();
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 2);
    EXPECT_EQ(core::Currency::spareParts, 0);

    ItemCatalogue::GetEquip("RareHelmet", 2, "Helmet", "");
    // Equip acts on storeItem, so the key is set before the call.
    shop->storeItem = "RareHelmet[2]";
    shop->Equip();
    shop->Click("Helmet");  // the worn piece's card
    EXPECT_TRUE(shop->card.shown);
    EXPECT_FALSE(shop->card.disassembleButton);
    EXPECT_FALSE(shop->card.disassembleButtonLeg);
}

// Builds its own battle scene with the bag and the shop in it, because the refusal depends on
// which scene is loaded.
class BattleDisassembleTest : public itemstest::ItemsTest {
  protected:
    void SetUp() override {
        ItemsTest::SetUp();
        platform::Engine::Teardown();
        // Set before the scene loads, since the shop component is created during the load and
        // would otherwise start as on a first entry.
        core::GameGPS::SetBool(items::InventoryShop::kFirstEnterKey, false);
        platform::SceneManager::RegisterScene(core::kBattleScene, [] {
            auto* root = platform::GameObject::Create("Inventory_Parent");
            root->AddComponent<Inventory>();
            root->AddComponent<items::InventoryShop>();
        });
        platform::SceneManager::LoadScene(core::kBattleScene);
        // One frame lets the new components start before the test uses the bag and the shop.
        platform::Engine::Step(1.0f / 60);
    }
    // The scene's objects go before the base fixture cleans up the state they use.
    void TearDown() override {
        platform::Engine::Teardown();
        ItemsTest::TearDown();
    }
};

TEST_F(BattleDisassembleTest, NothingIsTakenApartInABattle) {
    ItemCatalogue::GetEquip("EpicSword", 2, "Weapon", "Sword");
    Inventory::Focus("EpicSword[2]");
    // The scene function keeps no pointer to the shop, so it is reached through the static one,
    // which is checked before use.
    auto shop = items::InventoryShop::internal;
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->card.shown);
    EXPECT_FALSE(shop->card.disassembleButton);
    // Called without a button to press: the battle has to be refused in the method as well as on
    // the card.
    shop->Disassemble();
    EXPECT_EQ(Inventory::CountItem("EpicSword[2]"), 1);
    EXPECT_EQ(core::Currency::spareParts, 0);
}

}  // namespace
