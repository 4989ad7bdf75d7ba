/*
 * Checks how loot is drawn and granted, from the number tables up to pieces in the bag. The table
 * tests call ProbabilityArmor's lookups without a save store or item content; the LootTest cases
 * need both and so use the shared fixture. Rewards go two ways: AddItemInList queues them in
 * core::ItemList, while ArmorAsReward and GetArmorChest can put gear straight into the bag, under
 * a key made of the piece's id and its level.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/ItemList.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemWords.h"
#include "items/ProbabilityArmor.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Random.h"
#include "presentation/UIScript.h"
#include "tests/items/ItemsTestSupport.h"

namespace {

using items::ProbabilityArmor;
using GM = core::GameManager;
using Roll = ProbabilityArmor::Roll;

// One table row: the inputs, then the expected results. anyRune goes only into the threshold and
// epicRune only into the bounds, so the two effects are checked apart.
struct TableCase {
    Roll roll;
    int level;
    bool anyRune, epicRune;
    int threshold;
    int b1, b2, b3;
};

class LootTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(LootTableTest, ThresholdAndRarityBoundsByRowAndRune) {
    const TableCase& c = GetParam();
    EXPECT_EQ(ProbabilityArmor::Threshold(c.roll, c.level, c.anyRune), c.threshold);
    auto b = ProbabilityArmor::RarityBounds(c.roll, c.level, c.epicRune);
    EXPECT_EQ(b.b1, c.b1);
    EXPECT_EQ(b.b2, c.b2);
    EXPECT_EQ(b.b3, c.b3);
}

// A rune raises the threshold: for InList from 15 to 22 below level 10 and from 8 to 15 from level
// 10 on. An epic rune lowers the bounds, which leaves more of the draw to the rarer words: with
// 60, 80, 93 Legendary starts at 94, with 40, 70, 85 already at 86.
INSTANTIATE_TEST_SUITE_P(
    Rows, LootTableTest,
    ::testing::Values(
        // roll, level, any rune, epic rune, threshold, bounds
        TableCase{Roll::InList, 9, false, false, 15, 60, 80, 93},
        TableCase{Roll::InList, 9, true, true, 22, 40, 70, 85},
        TableCase{Roll::InList, 10, false, false, 8, 65, 81, 95},  // the row switches at 10
        TableCase{Roll::InList, 12, true, true, 15, 40, 70, 91},
        TableCase{Roll::LevelEnd, 10, false, false, 10, 50, 75, 90},  // 10 is still the lower row
        TableCase{Roll::LevelEnd, 10, true, true, 15, 40, 70, 85},
        TableCase{Roll::LevelEnd, 11, false, false, 7, 60, 80, 94},
        TableCase{Roll::LevelEnd, 11, true, true, 13, 35, 65, 85}));

TEST(LootWordsTest, RarityAndWeaponDrawBoundaries) {
    // The bounds are 40, 70 and 91, and each is the last number of its rarity: 40 is still Common
    // and 41 is Rare, 91 is still Epic and 92 is Legendary.
    auto b = ProbabilityArmor::RarityBounds(Roll::InList, 12, true);
    EXPECT_STREQ(ProbabilityArmor::RarityFor(91, b), "Epic");
    EXPECT_STREQ(ProbabilityArmor::RarityFor(92, b), "Legendary");
    EXPECT_STREQ(ProbabilityArmor::RarityFor(40, b), "Common");
    EXPECT_STREQ(ProbabilityArmor::RarityFor(41, b), "Rare");
    EXPECT_STREQ(ProbabilityArmor::WeaponFor(50), "Sword");
    EXPECT_STREQ(ProbabilityArmor::WeaponFor(51), "Bow");
}

class LootTest : public itemstest::ItemsTest {};

TEST_F(LootTest, AGuaranteedRollAlwaysAppendsOnePendingReward) {
    GM::lvlGeneral = 14;
    // The level passed in, 16, is the one each entry must carry, not the 14 in lvlGeneral.
    for (int i = 0; i < 20; ++i) ProbabilityArmor::AddItemInList(16, true);
    EXPECT_EQ(core::ItemList::Count(), 20u);
    // The reward lists are parallel: one index reads the level, slot word and rarity word of the
    // same reward.
    for (size_t i = 0; i < core::ItemList::Count(); ++i) {
        EXPECT_EQ(core::ItemList::itemLvl[i], 16);
        EXPECT_TRUE(items::SlotByWord(core::ItemList::itemType[i]));
        EXPECT_TRUE(items::RarityByWord(core::ItemList::itemRarity[i]));
    }
    EXPECT_TRUE(items::Inventory::pIcon().empty()) << "nothing is granted during the run";
    EXPECT_FALSE(ProbabilityArmor::equipName.empty());
}

TEST_F(LootTest, ArmorAsRewardGrantsByOccasion) {
    struct Case {
        bool arena, craft;
        int lvlGeneral, lvlArmor, craftLvl;
        int grantedAt;  // 0: nothing
    };
    // arena, crafting, dungeon level, arena reward level, crafting level, granted at
    const Case cases[] = {{false, false, 6, 0, 0, 6},
                          {true, false, 6, 9, 0, 9},
                          {false, true, 6, 0, 3, 3},
                          {true, true, 6, 9, 3, 0}};
    for (const Case& c : cases) {
        // The fixture's own SetUp ran only once, before the loop. Each case clears the process
        // state and sets up again, or gear granted by an earlier case would still count in the
        // size check below.
        platform::ClassState::ResetAll();
        SetUp();
        GM::arena = c.arena;
        GM::lvlGeneral = c.lvlGeneral;
        GM::lvlArmor = c.lvlArmor;
        ProbabilityArmor::curCraftLvl = c.craftLvl;
        ProbabilityArmor::ArmorAsReward("Sword", "Rare", c.craft);
        EXPECT_EQ(ProbabilityArmor::equipName, "<color=#4796FF>Rare Sword</color>");
        EXPECT_EQ(ProbabilityArmor::typeFinal, "Weapon");
        // With arena and crafting both set, the name and type are still filled in, as checked
        // above, but nothing reaches the bag.
        if (c.grantedAt == 0) {
            EXPECT_TRUE(items::Inventory::pIcon().empty());
            continue;
        }
        ASSERT_EQ(items::Inventory::pIcon().size(), 1u);
        const std::string key = items::Inventory::pIcon()[0].item;
        EXPECT_EQ(key, "RareSword[" + std::to_string(c.grantedAt) + "]");
        const items::StoreItem* r = items::ItemCatalogue::Record(key);
        EXPECT_EQ(r->type, "Weapon");
        EXPECT_EQ(r->subtype, "Sword");
    }
}

TEST_F(LootTest, ChestsGrantAboveTheHighestLevelNotTheCurrentOne) {
    GM::lvlGeneral = 3;
    GM::lvlMax = 8;
    ProbabilityArmor::GetArmorChest("Epic");
    ASSERT_EQ(items::Inventory::pIcon().size(), 1u);
    const std::string key = items::Inventory::pIcon()[0].item;
    // The level is lvlMax + 1 = 9, so lvlGeneral's 3 plays no part. The checks on the start of a
    // string use rfind at position 0, which matches there or not at all.
    EXPECT_EQ(key.substr(key.size() - 3), "[9]");
    EXPECT_EQ(key.rfind("Epic", 0), 0u);
    EXPECT_TRUE(presentation::UIScript::isNotifInventory) << "the HUD's bag mark";
    EXPECT_EQ(ProbabilityArmor::equipName.rfind("<color=#F848FF>Epic ", 0), 0u);
}

TEST_F(LootTest, EveryCandidateOfACombinationCanBeDrawn) {
    // A fixed seed makes the sixty draws repeatable, so the lower limit of 10 at the end cannot
    // fail by chance from run to run.
    platform::Random::Seed(7);
    for (int i = 0; i < 60; ++i) ProbabilityArmor::ArmorAsReward("Helmet", "Rare", false);
    // Sixty grants make just two icons because pieces with the same key share a stack; the counts
    // below add up those stacks.
    EXPECT_EQ(items::Inventory::pIcon().size(), 2u);
    EXPECT_EQ(items::Inventory::CountItem("RareHelmet[1]") +
                  items::Inventory::CountItem("RareHelmet2[1]"),
              60);
    EXPECT_GT(items::Inventory::CountItem("RareHelmet2[1]"), 10);
}

}  // namespace
