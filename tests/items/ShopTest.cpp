// The game shop's rules: prices against the gem balance, what each chest holds,
// and the free chest's cool-down against the time away and a moving clock.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/TimeManager.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "items/Shop.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/UIScript.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/RewardAd.h"
#include "tests/items/ItemsTestSupport.h"

namespace {

using core::Currency;
using items::Inventory;
using items::Shop;
using platform::GameObject;
using platform::Ref;

// Ordered comparisons with NaN are false, so a stored NaN can slip through a limit made of
// comparisons alone.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The inputs stand in the order of CooldownAtStart's parameters, followed by the expected result.
// A stored remainder wins over the one in memory; the last row, with 0 stored, falls back to the
// 120 in memory.
struct CooldownCase {
    const char* what;
    float inMemory, stored;
    // Time away is taken off on the first start alone: 180 - 120 = 60 there, but 180 on a later
    // one.
    bool firstStart;
    // Signed, because a clock set back gives a negative time away. That counts as zero;
    // subtracting it would lengthen the wait.
    int timePassed;
    // Taken off on later starts too: 200 - 30 = 170.
    float timeInBattle;
    float left;
};
class FreeChestCooldown : public testing::TestWithParam<CooldownCase> {};

// The result stays within 0 and the full 300 seconds, whatever the profile or the clock says: a
// stored 1e9 is cut to 300, and 180 less two billion seconds away gives 0.
TEST_P(FreeChestCooldown, NeverBelowZeroNorAboveTheFullCooldown) {
    const CooldownCase& c = GetParam();
    EXPECT_FLOAT_EQ(
        Shop::CooldownAtStart(c.inMemory, c.stored, c.firstStart, c.timePassed, c.timeInBattle),
        c.left)
        << c.what;
}

// what, in memory, stored, first start, time away, time in battle, seconds left
INSTANTIATE_TEST_SUITE_P(
    Shop, FreeChestCooldown,
    testing::Values(CooldownCase{"a new player", 0, 0, true, 0, 0, 0},
                    CooldownCase{"just taken, straight back", 0, 300, false, 0, 0, 300},
                    CooldownCase{"two minutes away", 0, 180, true, 120, 0, 60},
                    CooldownCase{"time away counts on the first start only", 0, 180, false, 120, 0,
                                 180},
                    CooldownCase{"clock set far forward", 0, 180, true, 2000000000, 0, 0},
                    CooldownCase{"clock set back: no time away", 0, 180, true, -86400, 0, 180},
                    CooldownCase{"an edited profile's huge remainder", 0, 1e9f, false, 0, 0, 300},
                    CooldownCase{"a negative remainder", 0, -50, true, 0, 0, 0},
                    CooldownCase{"no number stored", 0, kNaN, true, 10, 0, 0},
                    CooldownCase{"time in battle", 0, 200, false, 0, 30, 170},
                    CooldownCase{"nothing stored: the value in memory", 120, 0, false, 0, 0, 120}));

TEST(ShopTimerTest, MinutesAndSecondsWithTwoDigits) {
    struct Case {
        float seconds;
        const char* text;
    };
    // seconds left, label
    const Case cases[] = {{300, "05:00"},   {299.5f, "04:59"}, {61, "01:01"},
                          {59.9f, "00:59"}, {0, "00:00"},      {-3, "00:00"}};
    // Part seconds are dropped, not rounded: 299.5 becomes 299, which is 4 * 60 + 59, so "04:59".
    // Below zero the label stays at "00:00".
    for (const Case& c : cases) EXPECT_EQ(Shop::TimerText(c.seconds), c.text) << c.seconds;
}

class ShopTest : public itemstest::ItemsTest {
  protected:
    // The label and the button are hung on the shop before the step that starts it, so they are in
    // place from its first frame. With lvlMax at 7, chest gear is expected at level 8.
    void SetUp() override {
        ItemsTest::SetUp();
        core::GameManager::lvlMax = 7;
        root = GameObject::Create("Shop");
        shop = root->AddComponent<Shop>();
        auto* timer =
            GameObject::Create("timer", &root->transform())->AddComponent<platform::Text>();
        shop->textTimerAd = Ref<platform::Text>(timer);
        auto* ad = GameObject::Create("ad", &root->transform())->AddComponent<platform::Button>();
        shop->btnAdChest = Ref<platform::Button>(ad);
        platform::Engine::Step(1.0f / 60);  // started
    }
    int Potions() const { return Inventory::CountItem("HealthPotion"); }
    // Gear in the bag (everything but potions), a key per unit.
    std::vector<std::string> Gear() const {
        // Equal pieces share one icon with a counter, so a stack is written out once per unit. The
        // size is then the number of pieces, even if a chest gives the same piece twice.
        std::vector<std::string> out;
        for (const auto& icon : Inventory::pIcon())
            if (icon.item != "HealthPotion")
                for (int n = 0; n < icon.counter; ++n) out.push_back(icon.item);
        return out;
    }
    GameObject* root = nullptr;
    Shop* shop = nullptr;
};

enum class Spend { GoldPack, Rune, Chest };
// One purchase with its price and its threshold. The two are kept apart because the kinds differ
// at the exact price: a gold pack at 200 needs 201 gems, while a chest at 100 sells for 100.
struct SpendCase {
    const char* what;
    Spend kind;
    int index;
    int price;   // gems the purchase takes
    int short_;  // the most gems that do not buy it
};
class ShopSpends : public ShopTest, public testing::WithParamInterface<SpendCase> {
  protected:
    // Gold packs are bought by the id in their table entry, runes and chests by index. CanBuyGold
    // in Affordable takes the index, not the id.
    void Buy() {
        const SpendCase& c = GetParam();
        if (c.kind == Spend::GoldPack) shop->OnBuyGold(Shop::kGoldPacks[size_t(c.index)].id);
        if (c.kind == Spend::Rune) shop->OnBuyRune(c.index);
        if (c.kind == Spend::Chest) shop->OnBuyChest(c.index);
    }
    bool Affordable() const {
        const SpendCase& c = GetParam();
        if (c.kind == Spend::GoldPack) return shop->CanBuyGold(c.index);
        if (c.kind == Spend::Rune) return shop->CanBuyRune(c.index);
        return shop->CanBuyChest(c.index);
    }
};

// Runs one purchase at the highest balance that must fail, then with one gem more. The first half
// checks that gems, gold, runes and bag are untouched, so the second half can compare against
// zero.
TEST_P(ShopSpends, OneGemShortBuysNothingAndEnoughBuysOnce) {
    const SpendCase& c = GetParam();
    Currency::SemGems(c.short_);
    EXPECT_FALSE(Affordable());
    // Buys although Affordable said no: the purchase has to check the balance itself and not count
    // on a disabled button.
    Buy();
    EXPECT_EQ(Currency::gems, c.short_) << c.what;
    EXPECT_FLOAT_EQ(Currency::gold, 0);
    EXPECT_EQ(Currency::Rune, (std::array<int, 3>{0, 0, 0}));
    EXPECT_TRUE(Inventory::pIcon().empty());

    // SemGems sets the balance and does not add to it. Gold pack 0 goes from 201 to 1 gem, chest 0
    // from 100 to 0.
    Currency::SemGems(c.short_ + 1);
    EXPECT_TRUE(Affordable());
    Buy();
    EXPECT_EQ(Currency::gems, c.short_ + 1 - c.price) << c.what;
    EXPECT_EQ(core::GameGPS::GetInt(Currency::kGems), Currency::gems) << "stored at once";
    if (c.kind == Spend::GoldPack) {
        EXPECT_FLOAT_EQ(Currency::gold, static_cast<float>(Shop::kGoldPacks[size_t(c.index)].gold));
    }
    if (c.kind == Spend::Rune) {
        EXPECT_EQ(Currency::Rune[size_t(c.index)], 1);
        EXPECT_EQ(core::GameGPS::GetInt("Rune" + std::to_string(c.index)), 1);
    }
    // A chest's content is random, so here it is enough that gear arrived; ChestContents checks
    // what it is.
    if (c.kind == Spend::Chest) {
        EXPECT_FALSE(Gear().empty());
    }
}

// what, kind, index, price, gems one short
INSTANTIATE_TEST_SUITE_P(
    Shop, ShopSpends,
    testing::Values(SpendCase{"400 gold: 200 gems are not enough", Spend::GoldPack, 0, 200, 200},
                    SpendCase{"1000 gold", Spend::GoldPack, 1, 500, 500},
                    SpendCase{"4000 gold", Spend::GoldPack, 2, 2000, 2000},
                    SpendCase{"Rare Rune", Spend::Rune, 0, 30, 29},
                    SpendCase{"Epic Rune", Spend::Rune, 1, 50, 49},
                    SpendCase{"Legendary Rune", Spend::Rune, 2, 100, 99},
                    SpendCase{"chest 0: exactly 100 buys it", Spend::Chest, 0, 100, 99},
                    SpendCase{"chest 1", Spend::Chest, 1, 300, 299},
                    SpendCase{"chest 2", Spend::Chest, 2, 600, 599}));

// The limits for one chest. A piece may have either of the two rarities, and equal limits, as in
// chest 0's 0 to 0 rune upgrades, mean a fixed amount.
struct ChestCase {
    int id;
    size_t pieces;
    const char* rarityA;
    const char* rarityB;
    int goldLo, goldHi, hpLo, hpHi, runeLo, runeHi;  // inclusive
};
class ChestContents : public ShopTest, public testing::WithParamInterface<ChestCase> {};

// Opens the chest under twelve fixed seeds, so that the random amounts are tried more than once
// and a failure can be repeated from its seed. The amounts are checked twice: against their range,
// and against what the player's balances gained.
TEST_P(ChestContents, GearAboveTheBestLevelAndAmountsInTheirRanges) {
    const ChestCase& c = GetParam();
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        platform::Random::Seed(seed);
        // Emptied for each seed, so the gear and potions counted below come from this one chest.
        Inventory::bag().Clear();
        const int gemsBefore = 5000;
        Currency::SemGems(gemsBefore);
        // Gold and rune upgrades add up over the seeds, so the checks compare differences.
        const float gold = Currency::gold;
        const int runes = Currency::runeUpgrade;
        // Lowered first, so that the check at the end proves this purchase raised it.
        presentation::UIScript::isNotifInventory = false;
        shop->OnBuyChest(c.id);
        const auto gear = Gear();
        ASSERT_EQ(gear.size(), c.pieces) << "seed " << seed;
        for (const std::string& key : gear) {
            const items::StoreItem* r = items::ItemCatalogue::Record(key);
            ASSERT_NE(r, nullptr) << key;
            EXPECT_EQ(r->lvl, core::GameManager::lvlMax + 1) << key;
            // A key carries the level, as in "EpicArmor[4]", while the rarity belongs to the base
            // name, so BaseId is asked for that first.
            const std::string rarity = items::ItemContent::RarityOf(items::BaseId(key, r->lvl));
            EXPECT_TRUE(rarity == c.rarityA || rarity == c.rarityB) << key << " " << rarity;
        }
        EXPECT_GE(Shop::goldChest, c.goldLo);
        EXPECT_LE(Shop::goldChest, c.goldHi);
        EXPECT_FLOAT_EQ(Currency::gold - gold, static_cast<float>(Shop::goldChest));
        EXPECT_GE(Shop::hpChest, c.hpLo);
        EXPECT_LE(Shop::hpChest, c.hpHi);
        EXPECT_EQ(Potions(), Shop::hpChest);
        EXPECT_EQ(Currency::runeUpgrade - runes, Shop::runeChest);
        EXPECT_GE(Shop::runeChest, c.runeLo);
        EXPECT_LE(Shop::runeChest, c.runeHi);
        EXPECT_EQ(Currency::gems, gemsBefore - shop->priceGem[size_t(c.id)]);
        EXPECT_TRUE(presentation::UIScript::isNotifInventory) << "the bag's mark";
    }
}

// chest, pieces, rarities, gold, potions, rune upgrades
INSTANTIATE_TEST_SUITE_P(Shop, ChestContents,
                         testing::Values(ChestCase{0, 1, "Rare", "Common", 30, 70, 1, 3, 0, 0},
                                         ChestCase{1, 1, "Epic", "Rare", 150, 200, 3, 5, 100, 120},
                                         ChestCase{2, 2, "Legendary", "Epic", 450, 600, 7, 10, 200,
                                                   250}));

// AdChest is the step after the video, called directly here. It hands over the chest without
// touching the gems and starts the 300-second wait.
TEST_F(ShopTest, TheFreeChestTakesNoGemsAndWaitsFiveMinutes) {
    Currency::SemGems(0);
    shop->AdChest();
    EXPECT_EQ(Currency::gems, 0);
    EXPECT_EQ(Gear().size(), 1u);
    EXPECT_FALSE(Shop::afterAd) << "only that one chest was free";
    EXPECT_FLOAT_EQ(core::GameGPS::GetFloat(Shop::kTimeKey), Shop::kAdCooldown)
        << "stored at once: quitting now does not hand out another";
    platform::Engine::Step(1.0f / 60);
    EXPECT_EQ(shop->textTimerAd->text, "05:00");
    EXPECT_FALSE(shop->btnAdChest->interactable);
    shop->WatchAdChest();  // pressed anyway: nothing
    // The queue would deliver a video's callbacks here, so running it shows that the press during
    // the wait started none.
    sdk::MainThreadQueue::Update();
    EXPECT_EQ(Gear().size(), 1u);
    // 598 half-second steps make 299 seconds, so the button must still be off. The three steps
    // that follow carry the time past 300.
    for (int i = 0; i < 598; ++i) platform::Engine::Step(0.5f);
    EXPECT_FALSE(shop->btnAdChest->interactable) << "a second and a half left";
    EXPECT_EQ(shop->textTimerAd->text, "00:01");
    platform::Engine::Step(0.5f);
    platform::Engine::Step(0.5f);
    platform::Engine::Step(0.5f);
    EXPECT_TRUE(shop->btnAdChest->interactable);
    EXPECT_EQ(shop->textTimerAd->text, "");
}

// The press only starts the video; the chest comes when the queue runs the callbacks. adWaiting is
// up in between and makes the second press do nothing, so one chest and one daily view are
// counted.
TEST_F(ShopTest, TheAdChestButtonShowsTheVideoBeforeTheChest) {
    Currency::SemGems(0);
    shop->WatchAdChest();
    EXPECT_TRUE(Gear().empty()) << "the reward comes with the video's callbacks";
    EXPECT_TRUE(shop->adWaiting());
    shop->WatchAdChest();  // a second press while the video runs
    sdk::MainThreadQueue::Update();
    EXPECT_EQ(Gear().size(), 1u) << "one chest for one video";
    EXPECT_FALSE(shop->adWaiting());
    EXPECT_FLOAT_EQ(shop->timeAdChest, Shop::kAdCooldown);
    EXPECT_EQ(Shop::ChestAd().dailyCount(), 1);
}

// The remainder has to outlive the shop object even when no periodic save has happened. The next
// shop starts from 300 - 2 - 60 = 238; had the two seconds in the hub been lost, it would start
// from 240, outside the tolerance.
TEST_F(ShopTest, AHubStayShorterThanTheSaveStillCountsForTheNextShop) {
    shop->AdChest();
    for (int i = 0; i < 4; ++i) platform::Engine::Step(0.5f);  // 2 s, before the first save
    platform::DestroyImmediate(root);                          // to the battle
    auto* clock = GameObject::Create("TimeManager")->AddComponent<core::TimeManager>();
    // Set before the next shop starts, because its start takes the battle time off.
    clock->timeInBattle = 60;
    Shop* next = GameObject::Create("Shop")->AddComponent<Shop>();
    platform::Engine::Step(1.0f / 60);
    EXPECT_NEAR(next->timeAdChest, 238, 0.6f);
}

TEST_F(ShopTest, TheCooldownSurvivesARestartLessTheTimeAway) {
    shop->AdChest();
    // The periodic save falls every five seconds, so after 20 steps the stored value is 300 - 10 =
    // 290.
    for (int i = 0; i < 20; ++i) platform::Engine::Step(0.5f);  // 10 s, saved at 5 and 10
    EXPECT_NEAR(core::GameGPS::GetFloat(Shop::kTimeKey), 290, 0.6f);
    Restart();
    // The restart raises this flag again, and without it the time away would not count.
    EXPECT_TRUE(Shop::isFirstEnter);
    // The next start's shop, with two minutes counted as away by the clock.
    auto* clockObj = GameObject::Create("TimeManager");
    auto* clock = clockObj->AddComponent<core::TimeManager>();
    // 290 stored less 120 away leaves 170. The clock has to exist with its time set before the
    // shop starts.
    clock->timePassed = 120;
    Shop* next = GameObject::Create("Shop")->AddComponent<Shop>();
    platform::Engine::Step(1.0f / 60);
    EXPECT_NEAR(next->timeAdChest, 170, 0.6f);
}

}  // namespace
