/*
 * Exercises buying and selling, first on a Merchant alone and then through the InventoryShop
 * panel. A deal has a fixed order: Open shows a store, Begin picks the item and the side, SetCount
 * sets the units, and Apply either moves money and units together or returns a reason and leaves
 * the deal pending. The purse and the bag are static state of Inventory, while the merchant's
 * goods sit in his own grid, so the tests compare both sides before and after.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/GameGPS.h"
#include "items/Inventory.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/Merchant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/items/ItemsTestSupport.h"

namespace {

using items::Inventory;
using items::InventoryShop;
using items::ItemCatalogue;
using items::Merchant;
using Result = Merchant::Result;

class MerchantTest : public itemstest::ItemsTest {
  protected:
    void SetUp() override {
        ItemsTest::SetUp();
        Inventory::EnsureLoaded();
        ASSERT_TRUE(merchant.Open("Merchant"));
    }
    // Fills the bag so that no 2 x 2 piece fits: three 2 x 3 armours, a 1 x 3
    // sword beside them, three 2 x 2 helmets below.
    static void FillBag() {
        // Each piece gets a level of its own, hence a key of its own, and takes new cells instead
        // of joining a stack. Together they cover 3 x 6 + 3 + 3 x 4 = 33 cells.
        for (int lvl = 1; lvl <= 3; ++lvl) ItemCatalogue::GetEquip("RareArmor", lvl, "Armor", "");
        ItemCatalogue::GetEquip("RareSword", 1, "Weapon", "Sword");
        for (int lvl = 4; lvl <= 6; ++lvl) ItemCatalogue::GetEquip("EpicHelmet", lvl, "Helmet", "");
        // Proves that the layout really blocks a 2 x 2 piece. If the bag's size or placement
        // changes, this fails here and not later as a puzzling deal result.
        ASSERT_FALSE(Inventory::bag().GetCells(items::InventoryEnum::size2x2).ok());
    }
    Merchant merchant;
};

TEST_F(MerchantTest, PricesGrowWithTheLevelAndHePaysHisShare) {
    EXPECT_EQ(merchant.BuyPrice("HealthPotion"), 50);
    EXPECT_EQ(merchant.SellPrice("HealthPotion"), 12);  // a quarter, rounded down
    // 400 for a Rare piece, grown 1.15 times a level above the first: 400 x 1.15^2.
    EXPECT_EQ(merchant.BuyPrice("RareHelmet[3]"), 529);
    // A quarter of 529 is 132.25, again rounded down.
    EXPECT_EQ(merchant.SellPrice("RareHelmet[3]"), 132);
    // An item without a price costs 0, and Begin refuses it, so it cannot be had for nothing.
    EXPECT_EQ(merchant.BuyPrice("Nothing[2]"), 0);
    EXPECT_FALSE(merchant.Begin("Nothing[2]", false));
    EXPECT_FALSE(merchant.Begin("HealthPotion", true)) << "no potion in the bag to sell";
    EXPECT_FALSE(Merchant().Begin("HealthPotion", false)) << "a merchant who is not open";
}

// What the bag and the merchant's grid hold before a deal; the switch in the test below builds
// each state.
enum class Setup { None, Potions5, Potions99, FullBag, MerchantFull };

struct DealCase {
    const char* name;
    Setup setup;
    bool fromBag;  // the player sells
    const char* item;
    int count;
    // The purse before: the deal's total plus this (buying), or the limit less
    // the total plus this (selling).
    long long purse;
    Result result;
};

// Joins the open merchant of MerchantTest with a table of cases, so each case starts from a fresh
// fixture.
class MerchantDealTest : public MerchantTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(MerchantDealTest, MovesUnitsAndMoneyOnlyWhenEverythingAllowsIt) {
    const DealCase& c = GetParam();
    switch (c.setup) {
        case Setup::None:
            break;
        case Setup::Potions5:
            Inventory::AddItem("HealthPotion", 5);
            break;
        case Setup::Potions99:
            Inventory::AddItem("HealthPotion", 99);
            break;
        case Setup::FullBag:
            FillBag();
            break;
        // RareArmor is a 2 x 3 piece, so the loop adds 1 x 1 fillers until no such block is left.
        // The icon count in the name makes each filler a different item; under one repeated name
        // they could pile up in a stack and the loop might not end.
        case Setup::MerchantFull:
            Inventory::AddItem("HealthPotion", 5);
            ASSERT_TRUE(ItemCatalogue::GetEquip("RareArmor", 2, "Armor", ""));
            // His grid: no room for a 2 x 3 piece.
            while (merchant.grid.GetCells(items::InventoryEnum::size2x3).ok())
                merchant.grid.AddQuickly("Filler" + std::to_string(merchant.grid.icons().size()),
                                         items::InventoryEnum::size1x1, 99, 1);
            break;
    }
    ASSERT_TRUE(merchant.Begin(c.item, c.fromBag));
    merchant.SetCount(c.count);
    // The total below is worked out from c.count, so the case makes sense only if SetCount took
    // that number unchanged.
    ASSERT_EQ(merchant.deal().count, c.count);
    const long long unit = c.fromBag ? merchant.SellPrice(c.item) : merchant.BuyPrice(c.item);
    const long long total = unit * c.count;
    // The purse is set after Begin, so it is Apply that has to judge it. Buying 3 potions at 50
    // with purse -1 gives 149, one short. Selling 2 at 12 with purse 1 gives the limit less 23,
    // and the 24 earned would end one over the limit.
    Inventory::Money =
        static_cast<int>(c.fromBag ? Inventory::MoneyLimit - total + c.purse : total + c.purse);
    const int money = Inventory::Money;
    const int bag = Inventory::CountItem(c.item);
    const int his = merchant.grid.Count(c.item);

    EXPECT_EQ(merchant.Apply(), c.result);
    if (c.result == Result::Done) {
        // The sign follows the player's purse: selling adds money, takes units from the bag and
        // gives them to the merchant, and buying reverses all three.
        const int sign = c.fromBag ? 1 : -1;
        EXPECT_EQ(Inventory::Money, money + sign * total);
        EXPECT_EQ(Inventory::CountItem(c.item), bag - sign * c.count);
        EXPECT_EQ(merchant.grid.Count(c.item), his + sign * c.count);
        EXPECT_FALSE(merchant.deal().pending);
        EXPECT_GE(Inventory::Money, 0);
    } else {
        // A refusal must leave the purse, the bag and his grid exactly as they were, with no
        // half-finished deal.
        EXPECT_EQ(Inventory::Money, money);
        EXPECT_EQ(Inventory::CountItem(c.item), bag);
        EXPECT_EQ(merchant.grid.Count(c.item), his);
        EXPECT_TRUE(merchant.deal().pending) << "a refused deal stays open";
    }
}

// The purse cases sit on both sides of each limit: 0 must pass, while -1 when buying or 1 when
// selling must fail. The stack case holds 99 potions, the limit in the content, so one more is
// refused although the bag has free cells. The lambda uses the first field as the test's name, so
// names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Deals, MerchantDealTest,
    ::testing::Values(
        // name, setup, sells, item, units, purse, result
        DealCase{"BuyOne", Setup::None, false, "HealthPotion", 1, 5000, Result::Done},
        DealCase{"BuyThreePaysThreeTimes", Setup::None, false, "HealthPotion", 3, 7, Result::Done},
        DealCase{"BuyWithExactlyEnough", Setup::None, false, "HealthPotion", 3, 0, Result::Done},
        DealCase{"BuyOneShort", Setup::None, false, "HealthPotion", 3, -1, Result::CannotAfford},
        DealCase{"BuyGearOneShort", Setup::None, false, "RareHelmet[3]", 1, -1,
                 Result::CannotAfford},
        DealCase{"BuyGear", Setup::None, false, "RareHelmet[3]", 1, 0, Result::Done},
        DealCase{"BuyOverTheStackLimit", Setup::Potions99, false, "HealthPotion", 1, 100,
                 Result::BagFull},
        DealCase{"BuyIntoAFullBag", Setup::FullBag, false, "RareHelmet[3]", 1, 100,
                 Result::BagFull},
        DealCase{"SellTwo", Setup::Potions5, true, "HealthPotion", 2, -5000, Result::Done},
        DealCase{"SellUpToThePurseLimit", Setup::Potions5, true, "HealthPotion", 2, 0,
                 Result::Done},
        DealCase{"SellOverThePurseLimit", Setup::Potions5, true, "HealthPotion", 2, 1,
                 Result::PurseFull},
        DealCase{"SellToAFullMerchant", Setup::MerchantFull, true, "RareArmor[2]", 1, -5000,
                 Result::MerchantFull}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MerchantTest, BoughtGearIsACatalogueRecordThatARestartKeeps) {
    Inventory::Money = 10000;
    ASSERT_TRUE(merchant.Begin("RareHelmet[3]", false));
    ASSERT_EQ(merchant.Apply(), Result::Done);
    const items::StoreItem* r = ItemCatalogue::Record("RareHelmet[3]");
    ASSERT_NE(r, nullptr);
    // The content gives RareHelmet defence 4, and each level above the first multiplies it by 1.2,
    // so level 3 has 5.76.
    EXPECT_FLOAT_EQ(r->def, 4.0f * 1.2f * 1.2f);
    EXPECT_EQ(r->type, "Helmet");
    EXPECT_FALSE(merchant.Begin("RareHelmet[3]", false)) << "he had one";
    // Restart empties the catalogue's stores, so the record found at the end must have been built
    // again afterwards. EnsureLoaded has to run before the bag is read.
    Restart();
    Inventory::EnsureLoaded();
    EXPECT_EQ(Inventory::CountItem("RareHelmet[3]"), 1);
    EXPECT_EQ(Inventory::Money, 10000 - 529);
    ASSERT_NE(ItemCatalogue::Record("RareHelmet[3]"), nullptr);
}

TEST_F(MerchantTest, WhatHeBoughtHeSellsBackAfterTheGridIsShownAgain) {
    ASSERT_TRUE(ItemCatalogue::GetEquip("EpicArmor", 4, "Armor", ""));
    // The purse is not set in this test. At 1.15 a level the armour costs about 1000 x 1.15^3 =
    // 1520 and he pays about 380 for it, so buying it back relies on the starting money to cover
    // the rest.
    ASSERT_TRUE(merchant.Begin("EpicArmor[4]", true));
    ASSERT_EQ(merchant.Apply(), Result::Done);
    EXPECT_FALSE(Inventory::CheckItem("EpicArmor[4]"));
    // Hide empties the visible grid, so finding the armour after the second Open shows that his
    // stock is kept apart from it.
    merchant.Hide();
    EXPECT_TRUE(merchant.grid.icons().empty());
    ASSERT_TRUE(merchant.Open("Merchant"));
    EXPECT_EQ(merchant.grid.Count("EpicArmor[4]"), 1);
    ASSERT_TRUE(merchant.Begin("EpicArmor[4]", false));
    EXPECT_EQ(merchant.deal().unitPrice, merchant.BuyPrice("EpicArmor[4]"));
    EXPECT_EQ(merchant.Apply(), Result::Done);
    EXPECT_EQ(Inventory::CountItem("EpicArmor[4]"), 1);
}

// The panel's side of a deal: refusals tell the player and keep the deal.
class MerchantPanelTest : public itemstest::ItemsTest {
  protected:
    // The teardown comes first because the shop and the HUD are engine objects and must be created
    // after it. One frame is then stepped before the test touches the panel.
    void SetUp() override {
        ItemsTest::SetUp();
        platform::Engine::Teardown();
        shop = platform::GameObject::Create("Inventory_Parent")->AddComponent<InventoryShop>();
        hud.emplace();
        platform::Engine::Step(0.016f);
    }
    // Removes the engine objects while the save store is still open; the base class closes it
    // afterwards.
    void TearDown() override {
        platform::Engine::Teardown();
        ItemsTest::TearDown();
    }
    InventoryShop* shop = nullptr;
    std::optional<itemstest::Hud> hud;  // after the teardown, which would take it
};

TEST_F(MerchantPanelTest, ARefusedDealSaysWhyAndCancelClearsIt) {
    // An unknown store name leaves the shop closed.
    shop->Open("Nowhere");
    EXPECT_FALSE(InventoryShop::Active);
    shop->Open(InventoryShop::kMerchantStore);
    ASSERT_TRUE(InventoryShop::Active);
    shop->ShopBegin("HealthPotion", false);
    shop->ShopSlider(4);
    EXPECT_TRUE(InventoryShop::isShop);
    EXPECT_EQ(shop->shopCard.countLabel, "Количество: 4");
    EXPECT_EQ(shop->shopCard.priceLabel, "Price: 200");
    // Four potions cost 4 x 50 = 200, so 199 is one short.
    Inventory::Money = 199;
    shop->ShopSlider(4);  // the card reads the purse again
    EXPECT_FALSE(shop->shopCard.canApply);
    EXPECT_EQ(hud->Shown(), "");
    // A greyed-out card says nothing by itself; the alert appears only once the player tries to
    // apply, and the deal stays open with the purse untouched.
    shop->ShopApply();
    EXPECT_EQ(hud->Shown(), "Not enough money");
    EXPECT_TRUE(InventoryShop::isShop);
    EXPECT_EQ(Inventory::Money, 199);
    shop->ShopCancel();
    EXPECT_FALSE(InventoryShop::isShop);
    EXPECT_EQ(shop->shopCard.title, "-- // --");
    shop->Hide();
    EXPECT_FALSE(InventoryShop::Active);
}

}  // namespace
