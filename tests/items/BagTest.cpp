/*
 * Checks how items are packed into the bag grid, and how the inventory built on it stacks, drops,
 * counts money and survives a restart. The first tests each work on a BagGrid of their own. The
 * later ones go through Inventory, whose bag and money are static, and therefore run on the
 * ItemsTest fixture. What does not fit goes to InventoryDrop::ground and can be picked up once
 * there is room. Saved text sits in GameGPS under "Inventory" and is read by EnsureLoaded, so a
 * test that plants a text does it before that call.
 */
#include <gtest/gtest.h>

#include "core/GameGPS.h"
#include "items/BagGrid.h"
#include "items/Inventory.h"
#include "items/InventoryDrop.h"
#include "items/ItemCatalogue.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using core::GameGPS;
using items::BagGrid;
using items::Inventory;
using items::InventoryDrop;
using items::InventoryEnum;
using Add = BagGrid::AddResult;

// x and y name the top-left cell the shape would take, counted from 0 in a bag 7 wide and 5 high.
struct FitCase {
    std::vector<InventoryEnum> before;  // placed first, in order
    InventoryEnum shape;
    int x, y;  // where the last one goes; -1 when it does not fit
};

class FirstFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FirstFitTest, RowsOuterColumnsInner) {
    BagGrid g;
    // A new key for each item, k0, k1 and so on, so that each one takes cells of its own instead
    // of joining a stack.
    int n = 0;
    for (InventoryEnum s : GetParam().before)
        ASSERT_EQ(g.AddQuickly("k" + std::to_string(n++), s, 99, 1), Add::Placed);
    BagGrid::Pos p = g.GetCells(GetParam().shape);
    EXPECT_EQ(p.x, GetParam().x);
    EXPECT_EQ(p.y, GetParam().y);
}

using E = InventoryEnum;
// In the third case two 2x3 and a 1x1 leave columns 5 and 6 free in the top row; a 3x1 needs three
// cells, so it drops to row 1 at column 4. In the case that fails, seven 1x3 fill rows 0 to 2, and
// the two rows left are too low for another. Shapes are not turned to make them fit.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FirstFitTest,
    ::testing::Values(
        // placed before, shape, x, y
        FitCase{{}, E::size2x3, 0, 0},                                    // empty bag: top-left
        FitCase{{E::size2x3}, E::size2x3, 2, 0},                          // beside the first
        FitCase{{E::size2x3, E::size2x3, E::size1x1}, E::size3x1, 4, 1},  // two free at the row end
        FitCase{{E::size3x2, E::size3x2}, E::size1x2, 6, 0},              // the last column
        FitCase{{E::size3x2, E::size3x2, E::size1x2}, E::size2x1, 0, 2},
        FitCase{
            {E::size1x3, E::size1x3, E::size1x3, E::size1x3, E::size1x3, E::size1x3, E::size1x3},
            E::size1x3,
            -1,
            -1},  // the top three rows full
        FitCase{{E::size2x2, E::size2x2, E::size2x2}, E::size2x2, 0, 2},
        FitCase{{E::size1x1}, E::size2x3, 1, 0}));

// The eight shapes cover 27 of the 35 cells. Without the 1x1 the 3x2 slides from column 3 to
// column 2, right beside the 2x3.
TEST(BagGridTest, MixedShapesPackInOrderAndRepackTheSame) {
    BagGrid g;
    const InventoryEnum shapes[] = {E::size2x3, E::size1x1, E::size3x2, E::size2x1,
                                    E::size1x3, E::size2x2, E::size1x2, E::size3x1};
    int n = 0;
    for (InventoryEnum s : shapes)
        ASSERT_NE(g.AddQuickly("k" + std::to_string(n++), s, 99, 1), Add::NoSpace);
    // Remove one in the middle: the re-pack moves the later ones up.
    const auto before = g.icons();
    g.RemoveAt(1);
    EXPECT_TRUE(g.Sort().empty());
    EXPECT_EQ(g.icons().size(), before.size() - 1);
    EXPECT_EQ(g.icons()[0].x, 0);
    EXPECT_EQ(g.icons()[1].x, 2) << "the 3x2 takes the freed cell's row";
    EXPECT_EQ(g.icons()[1].y, 0);
    // Each flag adds 0 or 1. Seven items cover 26 cells, so a lock left behind by the old layout
    // would make the count too high, and two overlapping items would make it too low.
    int locked = 0;
    for (auto& c : g.cells()) locked += c.isLocked;
    int area = 0;
    for (auto& i : g.icons()) area += items::ShapeOf(i.size).w * items::ShapeOf(i.size).h;
    EXPECT_EQ(locked, area);
}

// Taking more than the stack holds still succeeds and removes the stack: 2 with 3 taken leaves 0,
// not -1.
TEST(BagGridTest, StacksUseAndRemove) {
    struct Case {
        int counter;
        int use;
        bool viaUse;  // UseItem (a stack of 1 goes whatever count is) or RemoveItem
        int left;     // 0: the stack is gone
    };
    // stack, taken, use or remove, left
    const Case cases[] = {{1, 3, true, 0},  {2, 3, true, 0},  {5, 2, true, 3},
                          {1, 3, false, 0}, {5, 5, false, 0}, {5, 1, false, 4}};
    for (const Case& c : cases) {
        BagGrid g;
        ASSERT_EQ(g.AddQuickly("x", E::size1x1, 99, c.counter), Add::Placed);
        EXPECT_TRUE(c.viaUse ? g.Use("x", c.use) : g.Remove("x", c.use));
        EXPECT_EQ(g.Count("x"), c.left) << c.counter << " - " << c.use;
        // In an empty grid the item lands on the top-left cell, so that cell must be free again
        // once the stack is gone.
        EXPECT_EQ(g.cell(0, 0).isLocked, c.left > 0);
    }
}

class BagTest : public itemstest::ItemsTest {};

// The stack stops at 99, and the unit that finds no room is put on the ground instead of being
// lost.
TEST_F(BagTest, OverTheStackLimitTheUnitsLieOnTheGround) {
    testsupport::LogCapture log;
    Inventory::AddItem("HealthPotion", 99);
    Inventory::AddItem("HealthPotion", 1);
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 99);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 1);
    EXPECT_TRUE(
        log.Contains("Inventory --> item: [ HealthPotion ] count: [ 1 ] | Предмет(ы) "
                     "добавить невозможно! Превышен лимит для данного типа."));
    // Using one potion brings the stack to 98, which makes room for the one picked up.
    Inventory::UseItem("HealthPotion", 1);
    EXPECT_TRUE(InventoryDrop::PickUp(0));
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 99);
    EXPECT_TRUE(InventoryDrop::ground.empty());
}

// Three armours stand side by side in columns 0 to 5. The column left is one wide and the rows
// below are two high, so the fourth and fifth go to the ground, while GetEquip still reports
// success for them.
TEST_F(BagTest, AFullBagDropsAndAlertsAndThePlayerPicksUpLater) {
    itemstest::Hud hud;
    for (int lvl = 1; lvl <= 5; ++lvl)  // five 2x3 armours cannot all fit in 7 x 5
        ASSERT_TRUE(items::ItemCatalogue::GetEquip("RareArmor", lvl, "Armor", ""));
    EXPECT_EQ(Inventory::pIcon().size(), 3u);
    ASSERT_EQ(InventoryDrop::ground.size(), 2u);
    EXPECT_EQ(hud.Shown(), Inventory::kBagFullAlert);
    EXPECT_FALSE(InventoryDrop::PickUp(0)) << "still no room";
    // Frees the six cells of the first armour. The ground keeps the order of dropping, so index 0
    // is the level 4 armour.
    Inventory::UseItem("RareArmor[1]", 1);
    EXPECT_TRUE(InventoryDrop::PickUp(0));
    EXPECT_EQ(InventoryDrop::ground.size(), 1u);
    EXPECT_EQ(Inventory::CountItem("RareArmor[4]"), 1);
}

// Adding and using an unknown key log different sentences, and both are matched word for word.
TEST_F(BagTest, UnknownKeysAndMissingStacksAreLoggedInTheGridsWords) {
    testsupport::LogCapture log;
    Inventory::AddItem("Nope[1]", 1);
    Inventory::UseItem("Nope[1]", 1);
    EXPECT_TRUE(
        log.Contains("Inventory --> item: [ Nope[1] ] | Предмет(ы) добавить невозможно! "
                     "Запрашиваемого предмета не существует!"));
    EXPECT_TRUE(
        log.Contains("Inventory --> item: [ Nope[1] ] | Предмет(ы) использовать "
                     "невозможно! Запрашиваемого предмета не существует!"));
    // A count of zero and an empty key must add nothing at all.
    Inventory::AddItem("HealthPotion", 0);
    Inventory::AddItem("", 1);
    EXPECT_TRUE(Inventory::pIcon().empty());
    EXPECT_FALSE(Inventory::CheckItem(""));
}

// Money is held between 0 and 9999999: 10000 - 20000 gives 0 instead of a debt, and the large gain
// stops at the upper end.
TEST_F(BagTest, MoneyStaysWithinItsBounds) {
    EXPECT_EQ(Inventory::Money, 10000);
    Inventory::AdjustMoney(-20000);
    EXPECT_EQ(Inventory::Money, 0);
    Inventory::AdjustMoney(50000000);
    EXPECT_EQ(Inventory::Money, 9999999);
}

TEST_F(BagTest, ARestartRestoresTheSameBagInTheSavedOrder) {
    ASSERT_TRUE(items::ItemCatalogue::GetEquip("LegendarySword", 7, "Weapon", "Sword"));
    ASSERT_TRUE(items::ItemCatalogue::GetEquip("RareHelmet2", 3, "Helmet", ""));
    Inventory::AddItem("HealthPotion", 4);
    ASSERT_TRUE(items::ItemCatalogue::GetEquip("EpicArmor", 12, "Armor", ""));
    Inventory::AdjustMoney(-1234);
    // Both the icons and the text are copied before the restart, to be compared with what is read
    // back.
    auto before = Inventory::pIcon();
    const std::string stored = Inventory::ToJson();
    Restart();
    Inventory::EnsureLoaded();
    ASSERT_EQ(Inventory::pIcon().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Inventory::pIcon()[i].item, before[i].item);
        EXPECT_EQ(Inventory::pIcon()[i].counter, before[i].counter);
        EXPECT_EQ(Inventory::pIcon()[i].x, before[i].x);
        EXPECT_EQ(Inventory::pIcon()[i].y, before[i].y);
    }
    EXPECT_EQ(Inventory::Money, 10000 - 1234);
    // Writing the loaded bag again must give the same text, so loading and saving in turn does not
    // alter a save.
    EXPECT_EQ(Inventory::ToJson(), stored);
}

struct CorruptCase {
    const char* name;
    const char* stored;
    std::vector<std::string> kept;  // keys in the bag afterwards, in order
    int money;
};

class CorruptBagTest : public itemstest::ItemsTest,
                       public ::testing::WithParamInterface<CorruptCase> {};

// The text is planted before the first load. Whatever can be read is kept, and the unread original
// goes under its own key so that the next save cannot overwrite it.
TEST_P(CorruptBagTest, LogsKeepsTheTextAsideAndStartsWithWhatItCouldRead) {
    const CorruptCase& c = GetParam();
    GameGPS::SetString("Inventory", c.stored);
    testsupport::LogCapture log;
    Inventory::EnsureLoaded();
    std::vector<std::string> keys;
    for (auto& i : Inventory::pIcon()) keys.push_back(i.item);
    EXPECT_EQ(keys, c.kept);
    EXPECT_EQ(Inventory::Money, c.money);
    EXPECT_EQ(GameGPS::GetString("Inventory.corrupt"), c.stored);
    EXPECT_TRUE(log.ContainsError("Inventory"));
    // The next save writes the bag that was read; the text stays aside.
    GameGPS::Save();
    EXPECT_NE(GameGPS::GetString("Inventory"), c.stored);
    EXPECT_EQ(GameGPS::GetString("Inventory.corrupt"), c.stored);
}

// One bad entry costs that entry and not the bag: the unknown key goes while the two potions after
// it stay. Money is judged apart from the items. Text that is no JSON leaves the starting 10000, a
// number that is too large is cut to 9999999, and a word counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Stored, CorruptBagTest,
    ::testing::Values(
        // case, stored text, keys read, money
        CorruptCase{"NotJson", "{\"items\":[{", {}, 10000},
        CorruptCase{"UnknownKey",
                    R"({"items":[{"Item":"Gone[3]","Size":0,"Counter":1},)"
                    R"({"Item":"HealthPotion","Size":0,"Counter":2}],"Money":"500"})",
                    {"HealthPotion"},
                    500},
        CorruptCase{"HugeCounter",
                    R"({"items":[{"Item":"HealthPotion","Size":0,"Counter":1e300}],)"
                    R"("Field":[],"Money":"77"})",
                    {},
                    77},
        CorruptCase{"FractionalAndBadShape",
                    R"({"items":[{"Item":"HealthPotion","Size":0,"Counter":1.5},)"
                    R"({"Item":"HealthPotion","Size":9,"Counter":1}],"Money":"1"})",
                    {},
                    1},
        CorruptCase{"MoneyOutOfRange",
                    R"({"items":[{"Item":"HealthPotion","Size":0,"Counter":3}],)"
                    R"("Money":"99999999999999"})",
                    {"HealthPotion"},
                    9999999},
        CorruptCase{"MoneyNotANumber", R"({"items":[],"Money":"lots"})", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The first text kept aside stays, and the next one gets a numbered key.
TEST_F(BagTest, ASecondUnreadableTextDoesNotReplaceTheFirstKeptOne) {
    GameGPS::SetString("Inventory.corrupt", "older");
    GameGPS::SetString("Inventory", "[[[");
    Inventory::EnsureLoaded();
    EXPECT_EQ(GameGPS::GetString("Inventory.corrupt"), "older");
    EXPECT_EQ(GameGPS::GetString("Inventory.corrupt.2"), "[[[");
}

}  // namespace
