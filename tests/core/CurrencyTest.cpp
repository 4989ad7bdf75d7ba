/*
 * Checks that changes to the player's balances reach both memory and the key store. The fixture
 * opens a store in a temporary directory; tests then change balances through Currency and read the
 * result back by key through GameGPS. A hook on onSaved counts the saves. The expected numbers
 * assume balances that start at zero. The last test covers the loot list, which needs no store.
 */
#include <gtest/gtest.h>

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/ItemList.h"
#include "core/TutorialFlags.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace {

using core::Currency;
using core::GameGPS;

class CurrencyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::PlayerPrefs::Open(dir.path() / "settings.db");
        // Set before the balance calls, so these tests run as a player past the tutorial.
        core::TutorialFlags::isOverTut = true;
        GameGPS::onSaved.push_back([this] { ++saves; });
    }
    void TearDown() override { platform::PlayerPrefs::Close(); }
    // A member, so it is destroyed after TearDown has closed the store file inside it.
    testsupport::TempDir dir;
    int saves = 0;
};

TEST_F(CurrencyTest, EachChangeWritesItsKeyAndSaves) {
    // Rows run in order and build on each other: gold goes 0 + 12.5 = 12.5, then 12.5 - 2.5 = 10.
    // SemGems(7) after 25 stores 7, not 32, because it replaces the count.
    struct Case {
        void (*change)();
        const char* key;
        double stored;
    };
    // change, store key, value stored afterwards
    const Case cases[] = {
        {[] { Currency::PlusGold(12.5f); }, "gold", 12.5},
        {[] { Currency::MinusGold(2.5f); }, "gold", 10},
        {[] { Currency::PlusSpare(40); }, "spareParts", 40},
        {[] { Currency::MinusSpare(15); }, "spareParts", 25},
        {[] { Currency::PlusRuneUpgrade(3); }, "runeUpgrade", 3},
        {[] { Currency::MinusRuneUpgrade(1); }, "runeUpgrade", 2},
        {[] { Currency::PlusEssence(2); }, "legEssence", 2},
        {[] { Currency::MinusEssence(1); }, "legEssence", 1},
        {[] { Currency::PlusGems(30); }, "gems", 30},
        {[] { Currency::MinusGems(5); }, "gems", 25},
        {[] { Currency::SemGems(7); }, "gems", 7},
        {[] { Currency::PlusRune(2, 4, true); }, "Rune2", 4},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, so a change that saves twice fails as surely as one that never
        // saves.
        int before = saves;
        c.change();
        EXPECT_DOUBLE_EQ(GameGPS::GetFloat(c.key), c.stored) << c.key;
        EXPECT_EQ(saves, before + 1) << c.key;
    }
}

TEST_F(CurrencyTest, RuneWritesOnlyWhenAsked) {
    Currency::PlusRune(1, 1, false);
    EXPECT_EQ(Currency::Rune[1], 1);
    EXPECT_FALSE(GameGPS::HasKey("Rune1"));
    EXPECT_EQ(saves, 0);
    // Adding 0 with the write flag stores the count already in memory, here the 1 left unwritten
    // above.
    Currency::PlusRune(1, 0, true);
    EXPECT_EQ(GameGPS::GetInt("Rune1"), 1);
    Currency::PlusRune(3, 5, true);  // no fourth rune
    EXPECT_FALSE(GameGPS::HasKey("Rune3"));
}

TEST_F(CurrencyTest, GameGemChangesGoToTheHooksServerBalancesDoNot) {
    std::vector<int> uploaded;
    // The hook receives the new balance, not the change: 0 + 10 = 10, then 10 - 3 = 7. SemGems(50)
    // adds no entry.
    Currency::onGemsChanged.push_back([&](int g) { uploaded.push_back(g); });
    Currency::PlusGems(10);
    Currency::MinusGems(3);
    Currency::SemGems(50);
    EXPECT_EQ(uploaded, (std::vector<int>{10, 7}));
}

TEST_F(CurrencyTest, LoggedOutStartsWithNoGemsLoggedInAsksTheServer) {
    GameGPS::SetInt("gems", 40);
    GameGPS::SetFloat("gold", 99.5f);
    GameGPS::SetInt("Rune0", 2);
    Currency::Load();
    EXPECT_EQ(Currency::gems, 0) << "the balance is the server's";
    EXPECT_FLOAT_EQ(Currency::gold, 99.5f);
    EXPECT_EQ(Currency::Rune[0], 2);

    int asked = 0;
    // Stored again so the second load has a count to show, whatever the first did with the key.
    GameGPS::SetInt("gems", 40);
    Currency::isLoggedIn = [] { return true; };
    Currency::onFetchGems.push_back([&] { ++asked; });
    Currency::Load();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Currency::gems, 40) << "the stored count until the server answers";
}

TEST_F(CurrencyTest, TestModeBalancesStayInMemory) {
    Currency::Load(true);
    EXPECT_FLOAT_EQ(Currency::gold, 100402);
    EXPECT_EQ(Currency::spareParts, 26000);
    EXPECT_FALSE(GameGPS::HasKey("gold"));
}

TEST_F(CurrencyTest, AffordabilityIsWhatScreensCheckBeforeSpending) {
    Currency::PlusGold(100);
    EXPECT_TRUE(Currency::CanAfford(Currency::Kind::Gold, 100));
    // A price equal to the balance can be paid; half a coin more cannot.
    EXPECT_FALSE(Currency::CanAfford(Currency::Kind::Gold, 100.5));
    EXPECT_FALSE(Currency::CanAfford(Currency::Kind::Gold, -1)) << "a negative price is no price";
    EXPECT_FALSE(Currency::CanAfford(Currency::Kind::Rune2, 1));
}

TEST(ItemListTest, ClearEmptiesTheRunLoot) {
    core::ItemList::Add("Epic", "Bow", 4);
    core::ItemList::goldList = 12;
    core::ItemList::sparePartsList = 3;
    ASSERT_EQ(core::ItemList::Count(), 1u);
    EXPECT_EQ(core::ItemList::itemType[0], "Bow");
    core::ItemList::Clear();
    EXPECT_EQ(core::ItemList::Count(), 0u);
    // The list keeps an item's fields in separate vectors, so Clear has to empty them together.
    EXPECT_EQ(core::ItemList::itemLvl.size(), 0u);
    EXPECT_EQ(core::ItemList::goldList, 0);
    EXPECT_EQ(core::ItemList::sparePartsList, 0);
}

}  // namespace
