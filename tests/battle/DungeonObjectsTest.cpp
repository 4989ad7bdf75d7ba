// The dungeon's objects: what chests and barrels give for their rolls, the final
// chest that opens only once it has landed, barrels that open once, coins that add
// fractional gold, the potion button, and their lines in the run report.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BarrelScript.h"
#include "battle/ChestScript.h"
#include "battle/CoinScript.h"
#include "battle/ObjectPoints.h"
#include "battle/ObjectReport.h"
#include "battle/SupplyObj.h"
#include "combat/Character.h"
#include "combat/CombatTemplates.h"
#include "combat/Hits.h"
#include "combat/HitsComponent.h"
#include "core/ItemList.h"
#include "core/RunReport.h"
#include "core/TutorialFlags.h"
#include "items/Inventory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;
using battle::BarrelScript;
using battle::ChestScript;
using battle::ObjectGain;
using core::ItemList;

// A draw that hands out the given values in turn and checks each draw's range.
struct Scripted {
    // Runs parallel to values: entry i holds the arguments expected for draw i. It must be at
    // least as long as values, because the call indexes both with the same counter.
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> values;
    size_t next = 0;
    // Checks the arguments first and then hands out the next value. One draw too many is reported
    // and answered with the low bound, so the code under test can finish without reading past the
    // end of the vector. The scripted value itself is not checked against its range.
    int operator()(int a, int b) {
        EXPECT_LT(next, values.size()) << "one draw too many";
        if (next >= values.size()) return a;
        EXPECT_EQ(std::make_pair(a, b), ranges[next]) << "draw " << next;
        return values[next++];
    }
};

// ---- the ordinary chest's table ----

struct ChestCase {
    int chance, chanceParts;
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> values;
    ChestScript::Loot loot;
};

class ChestTable : public testing::TestWithParam<ChestCase> {};

TEST_P(ChestTable, GivesWhatItsRollsSay) {
    const ChestCase& c = GetParam();
    Scripted draw{c.ranges, c.values};
    // std::ref matters: a copy of the draw would advance its own counter, and the check below
    // would see next still at 0. With the reference, that check also catches a roll that was
    // expected but never made.
    EXPECT_EQ(ChestScript::OrdinaryLoot(c.chance, c.chanceParts, std::ref(draw)), c.loot);
    EXPECT_EQ(draw.next, c.values.size()) << "draws left unused";
}

// The argument pairs the loot code is expected to pass to its draw. Naming them lets a case spell
// out the order of the draws as well as the values, so swapping two rolls in the loot code fails
// the test.
const std::pair<int, int> kParts{1, 3}, kCoin{0, 2}, kBonus{2, 5}, kRunes{1, 4};

// The cases sit on both sides of the limits: chance 30 gives a potion and 31 does not, chanceParts
// 40 draws for parts and 41 does not. In the first case the draws are parts 2, coin 1, bonus 4,
// runes 3. In the second the coin is 0, so the bonus is not drawn and stays 0. The rune draw comes
// last and is skipped when neither a potion nor a bonus was won but parts were, unless chance is
// high, as with 100.
INSTANTIATE_TEST_SUITE_P(
    Rolls, ChestTable,
    testing::Values(
        // chance, chanceParts, draw ranges, draws, {potion, parts, bonus runes, runes}
        ChestCase{30, 35, {kParts, kCoin, kBonus, kRunes}, {2, 1, 4, 3}, {true, 2, 4, 3}},
        ChestCase{30, 35, {kParts, kCoin, kRunes}, {1, 0, 1}, {true, 1, 0, 1}},
        ChestCase{31, 30, {kParts, kCoin}, {1, 0}, {false, 1, 0, 0}},
        ChestCase{100, 40, {kParts, kCoin, kRunes}, {2, 0, 2}, {false, 2, 0, 2}},
        ChestCase{1, 41, {kRunes}, {3}, {true, 0, 0, 3}},
        ChestCase{31, 100, {kRunes}, {1}, {false, 0, 0, 1}}));

// ---- the final chest's rune ----

TEST(FinalChestRune, ByItsRoll) {
    // curRuneChance, rune
    const std::pair<int, int> cases[] = {{1, 0}, {65, 0}, {66, 1}, {89, 1}, {90, 2}, {100, 2}};
    // The rolls are the edges of the three bands: 65 is the last that gives rune 0, 66 to 89 give
    // 1, and 90 upwards gives 2. The roll is printed on failure because the loop shares one
    // expectation.
    for (auto [roll, rune] : cases) EXPECT_EQ(ChestScript::RuneFor(roll), rune) << roll;
}

// ---- the barrel's table ----

struct BarrelCase {
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> values;
    BarrelScript::Loot loot;
};

class BarrelTable : public testing::TestWithParam<BarrelCase> {};

TEST_P(BarrelTable, GivesWhatItsRollsSay) {
    const BarrelCase& c = GetParam();
    Scripted draw{c.ranges, c.values};
    // 28 is the highest percent roll that still gives gold, as the cases below show with 28 and
    // 29. The draw goes in by reference so that its counter can be compared afterwards.
    EXPECT_EQ(BarrelScript::Roll(28, std::ref(draw)), c.loot);
    EXPECT_EQ(draw.next, c.values.size());
}

const std::pair<int, int> kPercent{1, 101};

// The first roll decides which second roll follows. At 28 or less there is gold, and a 0 or 1 coin
// decides the rune upgrades. Above that a second percent roll is made: 25 still brings a goblin,
// 26 brings nothing. So gold and a goblin do not come together in these cases.
INSTANTIATE_TEST_SUITE_P(Rolls, BarrelTable,
                         testing::Values(
                             // draw ranges, draws, {gold, rune upgrades, goblin}
                             BarrelCase{{kPercent, kCoin}, {28, 1}, {true, true, false}},
                             BarrelCase{{kPercent, kCoin}, {1, 0}, {true, false, false}},
                             BarrelCase{{kPercent, kPercent}, {29, 25}, {false, false, true}},
                             BarrelCase{{kPercent, kPercent}, {100, 26}, {false, false, false}}));

// ---- objects in play: a hero that walks into them ----

class InPlay : public testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::Open(dir.path() / "settings.db");
        core::TutorialFlags::isOverTut = true;
        // A fixed seed makes the rolls that tests leave to chance come out the same on repeated
        // runs.
        Random::Seed(7);
        // The bag is read as a scene with a bag starts.
        items::Inventory::EnsureLoaded();
        combat::BuildHitsCanvas();
        hero = GameObject::Create("Hero");
        hero->tag = "Player";
        // Far away from the spots where the tests put their objects, so nothing is touched before
        // the first WalkTo.
        hero->transform().localPosition = {-20, -20, 0};
        hero->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Dynamic});
        hero->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.35f});
        // Keeps a copy of the gains reported during the test. Told() counts them by kind, which is
        // how the tests notice a second opening even when it would have given nothing.
        battle::ObjectReport::onGain.push_back([this](const ObjectGain& g) { told.push_back(g); });
    }
    // gtest calls TearDown before it destroys the fixture's members, so the settings file is
    // closed while its temporary directory still exists.
    void TearDown() override { PlayerPrefs::Close(); }

    // Sixty of these frames make one second of game time. Tests that wait for a duration convert
    // it with that figure.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0f / 60);
    }
    // Sets the position outright, so objects between the old and new spots are not touched on the
    // way. The three frames then give physics and the scripts time to notice the contact.
    void WalkTo(Vec2 p) {
        hero->transform().SetPosition({p.x, p.y, 0});
        Frames(3);
    }
    static GameObject* Point(GameObject* g, const char* name, Vec2 at) {
        GameObject* p = GameObject::Create(name, &g->transform());
        p->transform().localPosition = {at.x, at.y, 0};
        return p;
    }
    // Builds a chest around a kinematic body with a trigger collider, so the hero can overlap it
    // without being pushed away. The points are filled in and MakeFinal is called before the
    // construction scope ends. landing is used for a final chest only; an ordinary one ignores it.
    GameObject* Chest(Vec2 at, bool final, Vec3 landing = {}) {
        Engine::ConstructionScope scope;
        GameObject* g = GameObject::Create("Chest");
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
        g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.9f, 0.8f}, .isTrigger = true});
        auto* c = g->AddComponent<ChestScript>();
        c->point = {Point(g, "P0", {0, 0.7f}), Point(g, "P1", {-0.4f, 0.5f}),
                    Point(g, "P2", {0.4f, 0.5f})};
        if (final) ChestScript::MakeFinal(g, landing);
        return g;
    }
    // The texts floating now.
    static std::vector<std::string> Floating() {
        std::vector<std::string> out;
        for (auto& h : combat::Hits::sample)
            if (h && h->gameObject()->activeSelf() && h->getText())
                out.push_back(h->getText()->text);
        return out;
    }
    int Told(ObjectGain::Kind kind) const {
        int n = 0;
        for (const ObjectGain& g : told) n += g.kind == kind;
        return n;
    }

    testsupport::TempDir dir;
    GameObject* hero = nullptr;
    std::vector<ObjectGain> told;
};

// Two things could hide a mistake here: the hero might never meet the falling chest, or the chest
// might never land. The test therefore checks both before it looks at what the opening gives.
TEST_F(InPlay, TheFinalChestOpensOnceAndOnlyAfterItLanded) {
    const Vec3 landing{4, 2, 0};
    // The hero stands in the chest's way down, five units above where it lands.
    WalkTo({4, 7});
    // The chest starts kDropHeight above its landing point of (4, 2), in the same column as the
    // hero, who waits at y 7.
    GameObject* g = Chest({landing.x, landing.y + ChestScript::kDropHeight}, true, landing);
    auto* chest = g->GetComponent<ChestScript>();
    bool touchedMidAir = false;
    // The limit of 120 frames is two seconds of game time. A chest that never lands ends the loop
    // there and fails the isGrounded assertion below instead of hanging the test.
    for (int i = 0; i < 120 && !chest->isGrounded; ++i) {
        Frames(1);
        // Remembers a touch from any frame of the fall. Without it, a chest that stayed closed
        // merely because nobody touched it would pass as well.
        touchedMidAir = touchedMidAir ||
                        hero->GetComponent<Collider2D>()->IsTouching(g->GetComponent<Collider2D>());
        EXPECT_FALSE(chest->isOpen) << "opened in the air";
    }
    EXPECT_TRUE(touchedMidAir) << "the hero was not in the chest's way";
    ASSERT_TRUE(chest->isGrounded);
    // Compared exactly: the chest has to end on the landing height itself, with no overshoot left
    // from its last falling step.
    EXPECT_EQ(g->transform().position().y, landing.y);
    EXPECT_FALSE(chest->isOpen);

    WalkTo({4, 2});
    EXPECT_TRUE(chest->isOpen);
    // The total is read as this chest's gain, so the bounds of 5 and 9 are right only while the
    // list starts the test at zero.
    const int runeUpgrades = ItemList::runeUpgradeList;
    EXPECT_GE(runeUpgrades, 5);
    EXPECT_LE(runeUpgrades, 9);
    // Standing on it, leaving and coming back give nothing more.
    WalkTo({8, 2});
    WalkTo({4, 2});
    // Called directly, without a new contact, so the opening method itself has to refuse a second
    // time and not merely the trigger that leads to it.
    chest->ChestOpen();
    EXPECT_EQ(ItemList::runeUpgradeList, runeUpgrades);
    EXPECT_EQ(Told(ObjectGain::Kind::FinalChest), 1);
}

TEST_F(InPlay, AnOrdinaryChestOpensOnce) {
    GameObject* g = Chest({0, 0}, false);
    Frames(1);
    auto* chest = g->GetComponent<ChestScript>();
    // Set after a frame has run, so the chest's own start cannot overwrite the rolls. By the table
    // above, 30 is the highest chance that yields a potion and 100 for the parts yields none.
    chest->chance = 30;  // a potion
    chest->chanceParts = 100;
    WalkTo({0, 0});
    EXPECT_TRUE(chest->isOpen);
    EXPECT_EQ(items::Inventory::CountItem("HealthPotion"), 1);
    WalkTo({5, 0});
    WalkTo({0, 0});
    EXPECT_EQ(items::Inventory::CountItem("HealthPotion"), 1);
    EXPECT_EQ(Told(ObjectGain::Kind::Chest), 1);
}

TEST_F(InPlay, ABarrelOpensOnce) {
    GameObject* g = nullptr;
    {
        Engine::ConstructionScope scope;
        g = GameObject::Create("Barrel");
        g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.75f, 0.85f}, .isTrigger = true});
        auto* b = g->AddComponent<BarrelScript>();
        b->hitPoint = {Point(g, "H0", {0, 0.6f}), Point(g, "H1", {0.3f, 0.8f})};
    }
    Frames(1);
    // Whatever the first bump gave (gold, a goblin or nothing), the second gives nothing.
    WalkTo({0, 0});
    // The barrel's own rolls are left alone, so the test can't know what it gave. It checks that
    // the barrel opened, records the totals, and compares them after the second bump. The gold is
    // compared exactly because nothing should be added to it.
    EXPECT_TRUE(g->GetComponent<BarrelScript>()->isOpen);
    const float gold = ItemList::goldList;
    const int runes = ItemList::runeUpgradeList;
    WalkTo({5, 0});
    WalkTo({0, 0});
    EXPECT_EQ(ItemList::goldList, gold);
    EXPECT_EQ(ItemList::runeUpgradeList, runes);
    EXPECT_EQ(Told(ObjectGain::Kind::Barrel), 1);
}

TEST_F(InPlay, CoinsAddFractionalGoldAndShowWholeAmounts) {
    std::vector<GameObject*> coins;
    for (float x : {0.0f, 4.0f}) {
        Engine::ConstructionScope scope;
        GameObject* g = GameObject::Create("Coin");
        g->transform().SetPosition({x, 0, 0});
        g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.55f, 0.55f}, .isTrigger = true});
        g->AddComponent<battle::CoinScript>();
        coins.push_back(g);
    }
    Frames(1);  // they draw their worth as they start
    // The worth drawn at the start is replaced by fractions that show the difference between sum
    // and display: 1.4 + 2.2 gives 3.6 gold, while the texts say +1 and +2.
    coins[0]->GetComponent<battle::CoinScript>()->amount = 1.4f;
    coins[1]->GetComponent<battle::CoinScript>()->amount = 2.2f;
    WalkTo({0, 0});
    WalkTo({4, 0});
    EXPECT_NEAR(ItemList::goldList, 3.6f, 1e-5f);
    // Both texts must still be floating here. The second walk takes just three frames, so don't
    // put a longer wait between picking up the coins and reading the texts.
    const std::vector<std::string> texts = Floating();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+1"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+2"), texts.end());
    // A collected coin is switched off and not destroyed at once, which is why the test can still
    // read its state and position.
    EXPECT_FALSE(coins[0]->activeSelf());
    EXPECT_FALSE(coins[1]->activeSelf());
    EXPECT_EQ(coins[0]->transform().position().z, battle::CoinScript::kDepth);
}

// ---- the potion button ----

struct PotionCase {
    int potions;
    float cooldown;  // seconds still to run when the frame starts
    bool pressable;
};

// InPlay is already a gtest fixture, so the parameter comes from WithParamInterface; TestWithParam
// would bring in testing::Test a second time. One test on this fixture is a plain TEST_F, so SetUp
// must not call GetParam(), which is valid in a TEST_P only.
class PotionButton : public InPlay, public testing::WithParamInterface<PotionCase> {
  protected:
    void SetUp() override {
        // The base set-up has to run first: it creates the hero that receives the Character below.
        InPlay::SetUp();
        auto* c = hero->AddComponent<combat::Character>();
        c->isPlayer = true;
        GameObject* b = GameObject::Create("HealthPotion");
        button = b->AddComponent<Button>();
        supply = b->AddComponent<battle::SupplyObj>();
        supply->healthPotionObj = button;
        supply->HPImage = b->AddComponent<UIImage>();
        Frames(2);
        character = hero->GetComponent<combat::Character>();
    }
    Button* button = nullptr;
    battle::SupplyObj* supply = nullptr;
    combat::Character* character = nullptr;
};

TEST_P(PotionButton, IsPressableOnlyWithAPotionAndNoCooldown) {
    const PotionCase& c = GetParam();
    if (c.potions > 0) items::Inventory::AddItem("HealthPotion", c.potions);
    // Written directly to put the timer in mid-run without a first drink. The one frame that
    // follows takes about 0.017 seconds off, so a cool-down of 4 is still running when the button
    // is checked.
    supply->timerHP = c.cooldown;
    Frames(1);
    EXPECT_EQ(button->interactable, c.pressable);
    // A press that comes anyway (a key, a test) drinks only when the button could.
    character->curHealth = 10;
    // Bypasses the button, so SupplyHP has to check the potion count and the timer for itself.
    // When refused, both the bag and the health must stay as they were; when accepted, one potion
    // goes and health rises from 10 by 33% of StartHealth.
    supply->SupplyHP();
    EXPECT_EQ(items::Inventory::CountItem("HealthPotion"), c.pressable ? c.potions - 1 : c.potions);
    EXPECT_NEAR(character->curHealth, c.pressable ? 10 + 0.33f * character->StartHealth : 10,
                1e-3f);
}

// The four cases are the combinations of having a potion or not and a cool-down or not. A potion
// with no cool-down is the one that may be pressed.
INSTANTIATE_TEST_SUITE_P(Cases, PotionButton,
                         testing::Values(
                             // potions, cool-down left, pressable
                             PotionCase{0, 0, false}, PotionCase{1, 0, true},
                             PotionCase{2, 4, false}, PotionCase{0, 4, false}));

TEST_F(PotionButton, StaysOffWithoutPotionsAfterItsCooldown) {
    items::Inventory::AddItem("HealthPotion", 1);
    Frames(1);
    ASSERT_TRUE(button->interactable);
    supply->SupplyHP();
    // Checked before another frame runs, while the timer still holds its full value; one step
    // later the exact comparison would fail.
    EXPECT_EQ(supply->timerHP, supply->CDHP);
    Frames(1);
    EXPECT_FALSE(button->interactable);
    // Runs the whole cool-down at 60 frames a second. The ten extra frames cover the fraction lost
    // in the cast and the rounding in adding up many small steps.
    Frames(static_cast<int>(supply->CDHP * 60) + 10);
    EXPECT_LE(supply->timerHP, 0);
    EXPECT_FALSE(button->interactable) << "no potion left";
}

// ---- the run report ----

TEST(ObjectLines, EachGainIsALineOfTheRunReportWithWhatItGave) {
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(core::RunReport::Open(dir.path() / "r.jsonl", error)) << error;
    ObjectGain coin;
    // Fields that are not set keep their defaults, and the report leaves them out, as the check
    // for a missing runeUpgrades on the coin's line shows.
    coin.kind = ObjectGain::Kind::Coin;
    coin.position = {1.5f, -2, 0};
    coin.gold = 1.4f;
    ObjectGain barrel;
    barrel.kind = ObjectGain::Kind::Barrel;
    barrel.gold = 2.2f;
    barrel.goblin = true;
    ObjectGain chest;
    chest.kind = ObjectGain::Kind::FinalChest;
    chest.runeUpgrades = 6;
    // The colour tags are there on purpose: the panel text carries them, but the report's line
    // must contain the bare name.
    chest.item = "<color=green>Common Bow</color>";
    for (const ObjectGain& g : {coin, barrel, chest}) battle::ObjectReport::Tell(g);
    // Closing comes before reading because it completes the file: the line with the run's totals
    // is the last one in it.
    core::RunReport::Close();

    std::ifstream in(dir.path() / "r.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // Three lines for the gains, in the order they were told, and one for the totals.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "coin_picked_up");
    EXPECT_FLOAT_EQ(lines[0]["x"].get<float>(), 1.5f);
    EXPECT_FLOAT_EQ(lines[0]["gold"].get<float>(), 1.4f);
    EXPECT_FALSE(lines[0].contains("runeUpgrades")) << "only what it gave";
    EXPECT_EQ(lines[1]["event"], "barrel_opened");
    EXPECT_EQ(lines[1]["goblin"], true);
    EXPECT_EQ(lines[2]["event"], "final_chest_opened");
    EXPECT_EQ(lines[2]["item"], "Common Bow");
    EXPECT_EQ(lines[2]["runeUpgrades"], 6);
    // Coin and barrel gold add up to 1.4 + 2.2 = 3.6. The tolerance is needed because the amounts
    // are floats, and 1.4 and 2.2 have no exact binary form.
    EXPECT_NEAR(lines[3]["totals"]["goldFound"].get<double>(), 3.6, 1e-5);
}

// ---- the points a template must carry ----

TEST(ObjectTemplates, AMissingPointIsNamedAtLoad) {
    Resources::RegisterTemplate("Prefab/Test/BrokenChest", [] {
        GameObject* g = GameObject::Create("Chest");
        // point[1] is left out, in the middle, so the message has to name the right index and not
        // just stop at a count.
        auto* c = g->AddComponent<ChestScript>();
        c->point[0] = GameObject::Create("P0", &g->transform());
        c->point[2] = GameObject::Create("P2", &g->transform());
        return g;
    });
    Resources::RegisterTemplate("Prefab/Test/Barrel", [] {
        GameObject* g = GameObject::Create("Barrel");
        auto* b = g->AddComponent<BarrelScript>();
        b->hitPoint = {GameObject::Create("H0", &g->transform()),
                       GameObject::Create("H1", &g->transform())};
        return g;
    });
    // The three calls cover the three answers: a point is missing, the template has its points,
    // and the name was never registered.
    EXPECT_EQ(battle::CheckObjectTemplate("Prefab/Test/BrokenChest"),
              "Template Prefab/Test/BrokenChest: point[1] is missing");
    EXPECT_EQ(battle::CheckObjectTemplate("Prefab/Test/Barrel"), "");
    EXPECT_EQ(battle::CheckObjectTemplate("Prefab/Test/Nothing"),
              "Template Prefab/Test/Nothing is not registered");
    // The check woke nothing and left nothing behind.
    EXPECT_EQ(GameObject::Find("Chest"), nullptr);
    EXPECT_EQ(GameObject::Find("Barrel"), nullptr);
}

// Missing points are reported when the chest starts, in one message that lists all three, but they
// must not stop it from opening. ChestOpen is called directly, so no hero or collider is needed.
TEST(ObjectTemplates, AChestWithoutItsPointsStillOpens) {
    testsupport::TempDir dir;
    PlayerPrefs::Open(dir.path() / "settings.db");
    testsupport::LogCapture log;
    GameObject* g = GameObject::Create("Chest");
    auto* c = g->AddComponent<ChestScript>();
    Engine::Step(1.0f / 60);
    EXPECT_TRUE(log.Contains("point[0] is missing, point[1] is missing, point[2] is missing"));
    c->ChestOpen();
    EXPECT_TRUE(c->isOpen);
    PlayerPrefs::Close();
}

}  // namespace
