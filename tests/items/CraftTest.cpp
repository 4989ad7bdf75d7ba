/*
 * Checks crafting in three stages: the offer computed from the hero's level and a rarity, the
 * panel's text and buttons, and the craft that takes the price and puts a piece in the bag. The
 * panel tests choose a slot and a rarity, call Craft, then compare balances, bag and craft
 * counter. Balances are written as gold, spare parts, an unused third value and essence, so the
 * first two stand in the opposite order to OfferCase. A refused craft has to leave money and bag
 * as they were.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Currency.h"
#include "core/GameManager.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemWords.h"
#include "items/PanelCraft.h"
#include "items/ProbabilityArmor.h"
#include "items/ProgressEffects.h"
#include "platform/engine/Random.h"
#include "tests/items/ProgressFixture.h"

namespace {

using core::GameManager;
using items::Inventory;
using items::PanelCraft;
using itemstest::Balances;

// maxLvl is exclusive: at lvlMax 10 the offer is 8 to 11, so pieces of level 8, 9 or 10. The lower
// end never falls below 1, which is why lvlMax 2 gives 1 to 3 and lvlMax 1 gives 1 to 2.
struct OfferCase {
    int lvlMax, rarity;
    int minLvl, maxLvl, parts, gold, essence;
};

class CraftOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(CraftOfferTest, LevelsAndPrices) {
    const OfferCase& c = GetParam();
    const PanelCraft::Offer o = PanelCraft::OfferFor(c.lvlMax, c.rarity);
    EXPECT_EQ(o.minLvl, c.minLvl);
    EXPECT_EQ(o.maxLvl, c.maxLvl);
    EXPECT_EQ(o.priceParts, c.parts);
    EXPECT_EQ(o.priceGold, c.gold);
    EXPECT_EQ(o.priceEssence, c.essence);
}

INSTANTIATE_TEST_SUITE_P(
    ByLevelAndRarity, CraftOfferTest,
    ::testing::Values(
        // lvlMax, rarity index, lowest level, highest + 1, spare parts, gold, essence
        OfferCase{1, 0, 1, 2, 80, 60, 0}, OfferCase{2, 0, 1, 3, 85, 66, 0},
        OfferCase{10, 0, 8, 11, 125, 114, 0}, OfferCase{10, 1, 8, 11, 204, 223, 0},
        OfferCase{10, 2, 8, 11, 283, 311, 0}, OfferCase{10, 3, 8, 11, 441, 408, 3},
        OfferCase{1, 3, 1, 2, 360, 300, 3}));

class CraftTest : public itemstest::ProgressTest {
  protected:
    // The panel is opened first because opening clears both choices; opening it after choosing
    // would leave nothing to craft.
    void Choose(int slot, int rarity) {
        craft->OpenPanel();
        craft->ChooseArmor(slot);
        craft->ChooseRarity(rarity);
    }
};

TEST_F(CraftTest, TheDescriptionAsksForWhatIsMissing) {
    struct Case {
        int slot, rarity;
        const char* descr;
    };
    // slot (999 none), rarity (999 none), description
    const Case cases[] = {{999, 999, "Please select an armor type and rarity"},
                          {2, 999, "Please select rarity"},
                          {999, 1, "Please select an armor type"}};
    // Ample gold, parts and essence, so a refusal here can come from the missing choice and not
    // from the price.
    Set({100000, 100000, 0, 100});
    for (const Case& c : cases) {
        craft->OpenPanel();
        craft->ChooseArmor(c.slot);
        craft->ChooseRarity(c.rarity);
        EXPECT_EQ(craft->descr, c.descr);
        EXPECT_FALSE(craft->canCraft) << c.descr;
        // Craft is called although canCraft is false, to show that the method itself refuses and
        // does not rely on a disabled button.
        craft->Craft();
        EXPECT_EQ(Inventory::pIcon().size(), 0u) << c.descr;
    }
}

TEST_F(CraftTest, OpeningResetsTheChoices) {
    // Both choices are set to real values first, otherwise the reset would have nothing to clear.
    Choose(1, 2);
    craft->OpenPanel();
    EXPECT_EQ(PanelCraft::idArmor, PanelCraft::kNone);
    EXPECT_EQ(PanelCraft::idRarity, PanelCraft::kNone);
}

TEST_F(CraftTest, TheOfferAtLevelTen) {
    GameManager::lvlMax = 10;
    Choose(3, 3);
    EXPECT_EQ(craft->descr,
              "Armor Type: Bow\nArmor Rarity: <color=#FFA00D>Legendary</color>\nLevel: 8-10");
    EXPECT_TRUE(craft->legendary) << "legendary gear has its own button";
    // Going from legendary to common on the same panel shows that the legendary flag is cleared
    // again, not just set.
    Choose(0, 0);
    EXPECT_EQ(craft->descr,
              "Armor Type: Helmet\nArmor Rarity: <color=green>Common</color>\nLevel: 8-10");
    EXPECT_FALSE(craft->legendary);
}

TEST_F(CraftTest, ACraftGrantsThePieceInTheRangeAndPays) {
    GameManager::lvlMax = 10;
    // A fixed seed makes the thirty level draws repeatable; the check below needs 8, 9 and 10 to
    // turn up among them.
    platform::Random::Seed(11);
    std::set<int> levels;
    for (int i = 0; i < 30; ++i) {
        // Refilled on every pass, so each payment is compared with the same sum: 1000 - 223 leaves
        // 777 gold and 1000 - 204 leaves 796 parts.
        Set({1000, 1000, 0, 0});
        Choose(2, 1);  // a rare sword
        craft->Craft();
        ASSERT_EQ(Now(), (Balances{1000 - 223, 1000 - 204, 0, 0}));
        levels.insert(PanelCraft::curLvl);
        EXPECT_FALSE(craft->isShown()) << "the panel hides after a craft";
    }
    // Proves both ends of the range: 8 and 10 are reachable, 11 is not.
    EXPECT_EQ(levels, (std::set<int>{8, 9, 10}));
    int swords = 0;
    for (int lvl = 8; lvl <= 10; ++lvl)
        swords += Inventory::CountItem(items::ItemKey("RareSword", lvl));
    EXPECT_EQ(swords, 30) << "every craft is a rare sword of its level";
    EXPECT_EQ(Counter(items::effects::kCraftCountKey), 30);
}

TEST_F(CraftTest, AtLevelOneTheRangeIsOneLevel) {
    for (int i = 0; i < 5; ++i) {
        // Essence goes back to 10 on each pass, so the final 7 is the last craft alone: 10 - 3.
        Set({1000, 1000, 0, 10});
        Choose(4, 3);  // a legendary shield
        craft->Craft();
        EXPECT_EQ(PanelCraft::curLvl, 1);
    }
    EXPECT_EQ(Inventory::CountItem("LegendaryShield[1]"), 5);
    EXPECT_EQ(core::Currency::legEssence, 7);
}

// Each case lowers one price by a single unit and keeps the others exact, so every currency is
// shown to block the craft by itself.
TEST_F(CraftTest, OneShortOfAnyPriceSpendsNothing) {
    struct Case {
        int rarity;
        Balances balances;
    };
    // At lvlMax 10: common 125 parts and 114 gold; legendary 441, 408 and 3 essence.
    const Case cases[] = {{0, {113, 125, 0, 0}},
                          {0, {114, 124, 0, 0}},
                          {3, {407, 441, 0, 3}},
                          {3, {408, 440, 0, 3}},
                          {3, {408, 441, 0, 2}}};
    GameManager::lvlMax = 10;
    for (const Case& c : cases) {
        Set(c.balances);
        Choose(1, c.rarity);
        EXPECT_FALSE(craft->canCraft) << c.balances;
        craft->Craft();
        EXPECT_EQ(Now(), c.balances);
        EXPECT_EQ(Inventory::pIcon().size(), 0u) << c.balances;
    }
    // The counterpart of the cases above: a check that demanded more than the price would fail
    // here.
    Set({408, 441, 0, 3});
    Choose(1, 3);
    craft->Craft();
    EXPECT_EQ(Now(), (Balances{0, 0, 0, 0})) << "the exact price is enough";
}

TEST_F(CraftTest, NothingIsChargedWhereNothingIsGranted) {
    // Enough for a rare helmet even at level 10 (223 gold, 204 parts), so neither refusal below is
    // about money.
    Set({1000, 1000, 0, 10});
    GameManager::arena = true;
    Choose(0, 1);
    craft->Craft();
    EXPECT_EQ(Now(), (Balances{1000, 1000, 0, 10}));
    // Arena mode has to be off again, or it would hide whether the lack of a free record refuses
    // the craft.
    GameManager::arena = false;
    UseContent(23);  // no free record for a level above 1
    GameManager::lvlMax = 5;
    Choose(0, 1);
    craft->Craft();
    EXPECT_EQ(Now(), (Balances{1000, 1000, 0, 10}));
    EXPECT_EQ(Counter(items::effects::kCraftCountKey), 0);
}

}  // namespace
