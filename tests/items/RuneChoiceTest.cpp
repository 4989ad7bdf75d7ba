/*
 * Follows the one rune a player takes into battle between the owned counts in Currency::Rune, the
 * index in PanelModifiers::idAppoint and the flags in GameManager::isActiveRune. SelectRune takes
 * a unit from the count, gives back the rune put in before, and undoes the choice when the same
 * rune is pressed again. The three are static state, so they have to change together. StartBattle
 * stores the reduced counts, which is what spends the rune.
 */
#include <gtest/gtest.h>

#include "core/Currency.h"
#include "core/GameManager.h"
#include "items/PanelModifiers.h"
#include "tests/items/ProgressFixture.h"

namespace {

using core::Currency;
using core::GameManager;
using items::PanelModifiers;

using Flags = std::array<bool, 3>;
using Counts = std::array<int, 3>;

class RuneChoiceTest : public itemstest::ProgressTest {};

TEST_F(RuneChoiceTest, PuttingAnotherRuneInGivesTheFirstBack) {
    Currency::Rune = {0, 2, 1};
    runes->SelectRune(1);
    EXPECT_EQ(PanelModifiers::idAppoint, 1);
    EXPECT_EQ(Currency::Rune, (Counts{0, 1, 1}));
    EXPECT_EQ(GameManager::isActiveRune, (Flags{false, true, false}));
    EXPECT_FALSE(runes->isShown()) << "the panel closes";

    // The swap returns rune 1 and takes rune 2, so {0, 1, 1} becomes {0, 2, 0}.
    runes->SelectRune(2);
    EXPECT_EQ(PanelModifiers::idAppoint, 2);
    EXPECT_EQ(Currency::Rune, (Counts{0, 2, 0}));
    EXPECT_EQ(GameManager::isActiveRune, (Flags{false, false, true}));

    runes->SelectRune(2);  // "Take away"
    EXPECT_EQ(PanelModifiers::idAppoint, PanelModifiers::kNone);
    EXPECT_EQ(Currency::Rune, (Counts{0, 2, 1}));
    EXPECT_EQ(GameManager::isActiveRune, (Flags{false, false, false}));
    EXPECT_FALSE(core::GameGPS::HasKey("Rune1")) << "the counts are saved when the battle starts";
}

TEST_F(RuneChoiceTest, ButtonsSayWhatAPressDoes) {
    struct Case {
        int rune;
        const char* text;
        bool interactable;
    };
    Currency::Rune = {0, 1, 3};
    // Leaves {0, 1, 2} with rune 2 in, so the three buttons show the three states: none owned,
    // owned, put in.
    runes->SelectRune(2);
    // rune, button text, interactable
    const Case cases[] = {{0, "Use", false}, {1, "Use", true}, {2, "Take away", true}};
    for (const Case& c : cases) {
        EXPECT_STREQ(PanelModifiers::ButtonText(c.rune), c.text) << c.rune;
        EXPECT_EQ(PanelModifiers::CanSelect(c.rune), c.interactable) << c.rune;
    }
}

TEST_F(RuneChoiceTest, ARuneNotOwnedCannotBePutIn) {
    Currency::Rune = {0, 1, 0};
    runes->SelectRune(1);
    // A refusal must come before the rune in use is given back, or rune 1's count would rise to 1.
    runes->SelectRune(0);  // one short
    EXPECT_EQ(PanelModifiers::idAppoint, 1) << "the rune put in stays in";
    EXPECT_EQ(Currency::Rune, (Counts{0, 0, 0}));
    EXPECT_EQ(GameManager::isActiveRune, (Flags{false, true, false}));
    // Outside the three runes: ignored before it can index the arrays.
    runes->SelectRune(7);
    EXPECT_EQ(PanelModifiers::idAppoint, 1);
}

TEST_F(RuneChoiceTest, ANewHubVisitStartsWithoutARune) {
    Currency::Rune = {1, 0, 0};
    runes->SelectRune(0);
    platform::Engine::Teardown();
    platform::GameObject::Create("runes")->AddComponent<PanelModifiers>();
    // The choice is static, so the new component has to clear it when it starts.
    Frame();
    EXPECT_EQ(PanelModifiers::idAppoint, PanelModifiers::kNone);
    EXPECT_EQ(GameManager::isActiveRune, (Flags{false, false, false}));
}

// A rune put in is spent once the battle starts, in the dungeon and in the arena
// alike (the arena's loot reads it too): the next hub's load does not hand it back.
class RuneSpentAtTheStart : public RuneChoiceTest, public testing::WithParamInterface<bool> {};

TEST_P(RuneSpentAtTheStart, TheCountIsStoredWithoutTheRune) {
    Currency::Rune = {0, 2, 0};
    runes->SelectRune(1);
    GameManager::StartBattle(GetParam());
    // The default of -1 tells a missing key from a stored count.
    EXPECT_EQ(core::GameGPS::GetInt("Rune1", -1), 1);
    Currency::Load();  // the next scene's start
    EXPECT_EQ(Currency::Rune[1], 1);
}

INSTANTIATE_TEST_SUITE_P(DungeonAndArena, RuneSpentAtTheStart, testing::Bool(),
                         [](const auto& info) { return info.param ? "Arena" : "Dungeon"; });

}  // namespace
