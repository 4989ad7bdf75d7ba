/*
 * Tests the upgrading of gear, first the chance and price rules alone, then the panel that raises
 * a bag piece by one level. Open makes the bag's taps choose a piece, Inventory::Focus appoints
 * the tapped one, and Upgrade checks it, takes the price, rolls the chance and on success swaps it
 * for the next level's record. Whether the panel is open and which piece is appointed is static
 * state that the bag and the panel share, so the order Open, Focus, Upgrade matters.
 */
#include <gtest/gtest.h>

#include "core/Currency.h"
#include "items/GearUpgrade.h"
#include "items/Inventory.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemWords.h"
#include "items/ProgressEffects.h"
#include "platform/engine/Random.h"
#include "tests/items/ProgressFixture.h"

namespace {

using items::GearUpgrade;
using items::Inventory;
using items::ItemCatalogue;
using items::ItemKey;
using itemstest::Balances;

TEST(UpgradeRulesTest, ChanceByLevel) {
    struct Case {
        int lvl, chance;
    };
    // level, percent
    const Case cases[] = {{1, 100}, {10, 100}, {11, 89}, {50, 50}, {92, 8}, {93, 7}, {140, 7}};
    // Up to level 10 an upgrade is certain. From 11 on the cases follow 100 - level, so 11 gives
    // 89 and 92 gives 8, with a floor of 7 that level 93 reaches.
    for (const Case& c : cases) EXPECT_EQ(GearUpgrade::Chance(c.lvl), c.chance) << c.lvl;
}

TEST(UpgradeRulesTest, PricesByRarityAndLevel) {
    struct Case {
        int rarity, lvl, runes, gold;
    };
    // rarity index, level, rune upgrades, gold
    const Case cases[] = {{0, 5, 40, 90}, {1, 5, 45, 110}, {2, 5, 50, 130},  {3, 5, 60, 170},
                          {0, 1, 32, 74}, {3, 1, 36, 90},  {1, 11, 63, 158}, {3, 93, 588, 1930}};
    // The cases fit 30 + a * level rune upgrades, with a = 2, 3, 4, 6 by rarity, and 70 + b *
    // level gold, with b = 4, 8, 12, 20. Rarity 1 at level 11 costs 30 + 33 = 63 and 70 + 88 =
    // 158.
    for (const Case& c : cases) {
        EXPECT_EQ(GearUpgrade::PriceRunes(c.rarity, c.lvl), c.runes) << c.rarity << " " << c.lvl;
        EXPECT_EQ(GearUpgrade::PriceGold(c.rarity, c.lvl), c.gold) << c.rarity << " " << c.lvl;
    }
}

class UpgradeTest : public itemstest::ProgressTest {
  protected:
    // A bag piece appointed the way a player does it: open, then tap it in the bag.
    void Appoint(const char* base, int lvl, const char* type, const char* sub = "") {
        ASSERT_TRUE(ItemCatalogue::GetEquip(base, lvl, type, sub));
        upgrade->Open();
        Inventory::Focus(ItemKey(base, lvl));
        ASSERT_TRUE(GearUpgrade::isAppoint);
    }
};

TEST_F(UpgradeTest, ABagTapWhileOpenAppointsInsteadOfShowingTheCard) {
    ItemCatalogue::GetEquip("EpicArmor", 4, "Armor", "");
    Inventory::AddItem("HealthPotion", 1);
    upgrade->Open();
    EXPECT_TRUE(Inventory::Active);
    EXPECT_FALSE(GearUpgrade::isAppoint);
    Inventory::Focus("HealthPotion");
    EXPECT_FALSE(GearUpgrade::isAppoint) << "a potion cannot be upgraded: its card shows";
    EXPECT_TRUE(shop->card.shown);
    EXPECT_EQ(upgrade->info, GearUpgrade::kSelectText);
    Inventory::Focus(ItemKey("EpicArmor", 4));
    EXPECT_TRUE(GearUpgrade::isAppoint);
    EXPECT_FALSE(shop->card.shown) << "the piece goes to the panel, the potion's card away";
    EXPECT_EQ(GearUpgrade::item.name, "EpicArmor[4]");
    EXPECT_EQ(GearUpgrade::rarity, 2);
    // Epic at level 4: 30 + 4 * 4 = 46 rune upgrades and 70 + 12 * 4 = 118 gold.
    EXPECT_EQ(upgrade->price, 46);
    EXPECT_EQ(upgrade->priceGold, 118);
    EXPECT_EQ(upgrade->chanceToUpgrade, 100);

    upgrade->Open();  // every opening starts without a piece
    EXPECT_FALSE(GearUpgrade::isAppoint);
    inv->Hide();
    EXPECT_FALSE(GearUpgrade::isOpen) << "hiding the bag closes the panel";
    Inventory::Focus(ItemKey("EpicArmor", 4));
    EXPECT_TRUE(shop->card.shown) << "with the panel closed a tap shows the card again";
}

TEST_F(UpgradeTest, TheTextShowsEachGainAndAZeroStatGainsZero) {
    // The level-1 record: damage 10, defence 0, agility 5, intellect 0.
    Appoint("Scaled", 1, "Helmet");
    // The text rounds the gains: agility grows by 5 * 1.13 - 5 = 0.65 and shows as +1. plusStat
    // keeps the unrounded value.
    EXPECT_EQ(upgrade->info,
              "<color=green>Common</color>\nLevel: 1<color=green> +1</color>"
              "\nDamage: 10<color=green> +2</color>\nDefense: 0<color=green> +0</color>"
              "\nAgility: 5<color=green> +1</color>\nIntelligence: 0<color=green> +0</color>"
              "\nUpgrade Chance: 100%");
    EXPECT_FLOAT_EQ(upgrade->plusStat[0], 10 * 1.2f - 10);
    EXPECT_EQ(upgrade->plusStat[1], 0);
    EXPECT_FLOAT_EQ(upgrade->plusStat[2], 5 * 1.13f - 5);
    EXPECT_EQ(upgrade->plusStat[3], 0);
}

TEST_F(UpgradeTest, ASuccessReplacesThePieceByTheNextLevelsRecordAndPays) {
    Appoint("RareSword", 5, "Weapon", "Sword");
    Set({500, 0, 100, 0});
    upgrade->Upgrade();  // level 5: always
    // A rare piece at level 5 costs 110 gold and 45 rune upgrades: 500 becomes 390 and 100 becomes
    // 55.
    EXPECT_EQ(Now(), (Balances{390, 0, 55, 0}));
    EXPECT_EQ(Inventory::CountItem("RareSword[5]"), 0);
    ASSERT_EQ(Inventory::CountItem("RareSword[6]"), 1);
    const items::StoreItem* six = ItemCatalogue::Record("RareSword[6]");
    // The level-6 record must equal the level-1 record scaled straight to 6, not the level-5 one
    // scaled once more.
    const items::StoreItem derived = ItemCatalogue::Scale(
        ItemCatalogue::Active().at(ItemCatalogue::Active().FindLevelOne("RareSword")), 6);
    EXPECT_FLOAT_EQ(six->damage, derived.damage);
    EXPECT_FLOAT_EQ(six->agility, derived.agility);
    EXPECT_EQ(six->type, "Weapon");
    EXPECT_EQ(six->subtype, "Sword");
    EXPECT_FALSE(Inventory::Active) << "the bag closes after a success";
    EXPECT_FALSE(GearUpgrade::isOpen);
    EXPECT_EQ(Counter(items::effects::kUpgradeCountKey), 1);
    EXPECT_EQ(core::GameGPS::GetFloat(core::Currency::kGold), 390) << "stored at once";
}

// Repeats the upgrade at the lowest chance until it succeeds. The price and the counter go by
// attempts, not by successes, so n tries cost n times the price, the last one included.
TEST_F(UpgradeTest, FailuresCostTheFullPriceCountAndKeepThePieceAppointed) {
    Appoint("LegendaryHelmet", 100, "Helmet");
    const int runes = GearUpgrade::PriceRunes(3, 100), gold = GearUpgrade::PriceGold(3, 100);
    Set({100000, 0, 100000, 0});
    // Fixes the rolls, so the number of failures is the same in each run.
    platform::Random::Seed(3);
    int attempts = 0;
    // The piece leaves the bag on success, which ends the loop; the limit of 200 ends it if
    // success does not come.
    while (Inventory::CountItem("LegendaryHelmet[100]") == 1 && attempts < 200) {
        ASSERT_TRUE(GearUpgrade::isOpen) << "a failure leaves the panel open";
        ASSERT_TRUE(GearUpgrade::isAppoint) << "with the same piece";
        upgrade->Upgrade();
        ++attempts;
    }
    ASSERT_GT(attempts, 1) << "seed 3 gives at least one failure at 7 %";
    EXPECT_EQ(Inventory::CountItem("LegendaryHelmet[101]"), 1);
    EXPECT_EQ(Now(), (Balances{100000.0f - attempts * gold, 0, 100000 - attempts * runes, 0}));
    EXPECT_EQ(Counter(items::effects::kUpgradeCountKey), attempts);
}

TEST_F(UpgradeTest, OneShortOfEitherPriceSpendsNothing) {
    struct Case {
        const char* what;
        Balances balances;
    };
    // A rare level-5 piece costs 45 rune upgrades and 110 gold.
    const Case cases[] = {{"gold", {109, 0, 45, 0}}, {"rune upgrades", {110, 0, 44, 0}}};
    Appoint("RareShield", 5, "Shield");
    for (const Case& c : cases) {
        Set(c.balances);
        // Set changes the balances behind the panel's back, so canUpgrade has to be worked out
        // again before it is read.
        upgrade->Refresh();
        EXPECT_FALSE(upgrade->canUpgrade) << c.what;
        upgrade->Upgrade();
        EXPECT_EQ(Now(), c.balances) << c.what;
        EXPECT_EQ(Inventory::CountItem("RareShield[5]"), 1) << c.what;
        EXPECT_EQ(Counter(items::effects::kUpgradeCountKey), 0) << c.what;
    }
    Set({110, 0, 45, 0});
    // canUpgrade was false at the last Refresh, so Upgrade has to look at the balances anew and
    // not at that flag.
    upgrade->Upgrade();
    EXPECT_EQ(Now(), (Balances{0, 0, 0, 0})) << "the exact price is enough";
}

TEST_F(UpgradeTest, APieceThatLeftTheBagIsNoLongerAppointed) {
    Appoint("EpicBow", 2, "Weapon", "Bow");
    Set({1000, 0, 1000, 0});
    // Takes the piece away while the panel still has it appointed. Upgrade has to look in the bag
    // again before it pays, or it would charge for a piece that is gone.
    Inventory::UseItem("EpicBow[2]", 1);
    upgrade->Upgrade();
    EXPECT_FALSE(GearUpgrade::isAppoint);
    EXPECT_EQ(Now(), (Balances{1000, 0, 1000, 0}));
    EXPECT_EQ(Inventory::CountItem("EpicBow[3]"), 0);
}

TEST_F(UpgradeTest, AFullCatalogueKeepsThePieceAndThePrice) {
    // Has to come before the piece is made. Level 1 is certain to succeed and the balances
    // suffice, so the lack of room for the new record is what stops the upgrade, and that must
    // show before the price is taken.
    UseContent(23);  // the authored records only: no room for a level 2
    Appoint("RareArmor", 1, "Armor");
    Set({1000, 0, 1000, 0});
    upgrade->Upgrade();
    EXPECT_EQ(Inventory::CountItem("RareArmor[1]"), 1);
    EXPECT_EQ(Now(), (Balances{1000, 0, 1000, 0}));
    EXPECT_EQ(Counter(items::effects::kUpgradeCountKey), 0);
}

}  // namespace
