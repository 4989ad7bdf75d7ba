// The hub's progression screens as a player uses them: taps on the hub buttons,
// the shop's pages and offers (every spend one gem short and then enough), the
// free chest's video, quests claimed, a spell appointed on the attack buttons
// shown in the skill panel, and the HUD's marks.

#include <gtest/gtest.h>

#include <string>

#include "combat/ActiveSpellManager.h"
#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "items/Inventory.h"
#include "items/PanelNewItem.h"
#include "items/Quests.h"
#include "items/Shop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/UIScript.h"
#include "sdk/MainThreadQueue.h"
#include "tests/scenes/GameRun.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;
using core::Currency;
using items::Shop;
using presentation::UIScript;

// Fixture for the hub tests. ToHub starts the game in this test's own temporary directory and runs
// it to the hub; the static helpers then find objects by path, tap them and read their state.
// Results are read from the screen and from the game's statics, such as Currency::gems, so a test
// starts one run and TearDown ends it.
class ProgressScenes : public testing::Test {
  protected:
    // The run ends before the data directory is reset, so the game does not lose its directory
    // while it is still alive. dir outlasts both steps, because members are destroyed after
    // TearDown.
    void TearDown() override {
        gamerun::Kill();
        Paths::SetDataDir({});
    }
    // lvlMax is set before the run starts, so the hub is built for that level: with 2, level 1
    // counts as done.
    void ToHub(int lvlMax = 1) {
        core::GameManager::lvlMax = lvlMax;
        gamerun::Start(dir.path());
        ASSERT_TRUE(gamerun::RunUntilScene(core::kHubScene));
        gamerun::Frames(3);
    }
    // The object at a path, shown or not.
    static GameObject* At(const std::string& path) {
        // The part before the first slash names a root object and the rest is looked up below it:
        // "HubCanvas/BagButton/Notif" finds the root "HubCanvas", then "BagButton/Notif". A path
        // therefore needs at least one slash.
        const size_t slash = path.find('/');
        for (GameObject* root : GameObject::AllRoots())
            if (root->name == path.substr(0, slash)) {
                // A root with the right name but without the child does not end the search; null
                // comes back only when no root of that name has it.
                Transform* t = root->transform().Find(path.substr(slash + 1));
                if (t) return t->gameObject();
            }
        return nullptr;
    }
    // A hidden parent hides the object too, and an object that does not exist counts as not shown.
    static bool Shown(const std::string& path) {
        GameObject* g = At(path);
        return g && g->activeInHierarchy();
    }
    // A player's tap, then a moment for what it opens to pop in.
    static void Tap(const std::string& path) {
        // A hidden target fails the test with its path and is not tapped. Being shown is enough: a
        // button that is not interactable still gets its tap.
        ASSERT_TRUE(Shown(path)) << path;
        gamerun::Tap(gamerun::Point(path));
        gamerun::Frames(20);
    }
    // A missing object or text reads as "(none)", so a wrong path turns up as a readable mismatch
    // and not as a crash.
    static std::string TextOf(const std::string& path) {
        GameObject* g = At(path);
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    // True only for a button that exists and is interactable, whether or not it is shown.
    static bool Takes(const std::string& path) {
        GameObject* g = At(path);
        Button* b = g ? g->GetComponent<Button>() : nullptr;
        return b && b->IsInteractable();
    }
    testsupport::TempDir dir;
};

// The cases share one hub, so each one has to leave its panel closed.
TEST_F(ProgressScenes, EachHubButtonOpensItsPanelAndTheCrossClosesIt) {
    ToHub();
    struct Case {
        const char* button;
        const char* panel;
    };
    // hub button, the panel it shows
    const Case cases[] = {{"HubCanvas/SkillsButton", "SkillsCanvas/Panel"},
                          {"HubCanvas/QuestsButton", "QuestsCanvas/Panel"},
                          {"HubCanvas/ShopButton", "ShopCanvas/Panel"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(Shown(c.panel)) << c.panel;
        Tap(c.button);
        EXPECT_TRUE(Shown(c.panel)) << c.button;
        Tap(std::string(c.panel) + "/frame/close");
        EXPECT_FALSE(Shown(c.panel)) << c.panel;
    }
}

// One offer and the gem count on either side of its limit: short_ must not buy it, short_ + 1
// must. The name has an underscore because short is a C++ keyword.
struct OfferCase {
    const char* tab;    // under ShopCanvas/Panel/frame
    const char* offer;  // the buy button under the page
    int price;
    int short_;  // the most gems that do not buy it
};
class ShopOffers : public ProgressScenes, public testing::WithParamInterface<OfferCase> {};

// For a 100-gem chest this sets 99 gems, sees a tap change nothing, sets 100 and ends at 0. For
// the 200-gem gold pack it sets 200, then 201, and ends at 1.
TEST_P(ShopOffers, OneGemShortTheOfferTakesNoTapAndEnoughBuysIt) {
    const OfferCase& c = GetParam();
    ToHub(4);
    const std::string frame = "ShopCanvas/Panel/frame/";
    Currency::SemGems(c.short_);
    Tap("HubCanvas/ShopButton");
    Tap(frame + c.tab);
    const std::string buy = frame + c.offer;
    EXPECT_FALSE(Takes(buy)) << c.offer;
    // The tap really lands on the disabled button, so this checks the refusal itself and not only
    // how the button looks.
    Tap(buy);
    EXPECT_EQ(Currency::gems, c.short_);
    EXPECT_FALSE(items::PanelNewItem::instance->isOpen());

    Currency::SemGems(c.short_ + 1);
    // The page stays open while the gems change; one frame is enough for the button to follow the
    // new count.
    gamerun::Frames(1);
    EXPECT_TRUE(Takes(buy)) << c.offer;
    Tap(buy);
    EXPECT_EQ(Currency::gems, c.short_ + 1 - c.price);
    EXPECT_TRUE(items::PanelNewItem::instance->isOpen()) << "what was bought is shown";
    // Both sides are booleans: the shop must still be shown exactly when the tab is the gold one.
    EXPECT_EQ(Shown("ShopCanvas/Panel"), std::string(c.tab) == "TabGold")
        << "runes and chests close the shop, gold packs leave it open";
    Tap("NewItemCanvas/PanelItem/CollectButton");
    EXPECT_FALSE(items::PanelNewItem::instance->isOpen());
}

// tab, offer, price, gems one short
INSTANTIATE_TEST_SUITE_P(Shop, ShopOffers,
                         testing::Values(OfferCase{"TabChests", "Chests/Chest0/buy", 100, 99},
                                         OfferCase{"TabChests", "Chests/Chest1/buy", 300, 299},
                                         OfferCase{"TabChests", "Chests/Chest2/buy", 600, 599},
                                         OfferCase{"TabGold", "Gold/400gold/buy", 200, 200},
                                         OfferCase{"TabGold", "Gold/1000gold/buy", 500, 500},
                                         OfferCase{"TabGold", "Gold/4000gold/buy", 2000, 2000},
                                         OfferCase{"TabRunes", "Runes/Rune0/buy", 30, 29},
                                         OfferCase{"TabRunes", "Runes/Rune1/buy", 50, 49},
                                         OfferCase{"TabRunes", "Runes/Rune2/buy", 100, 99}));

TEST_F(ProgressScenes, TheFreeChestPlaysTheVideoAndThenWaitsFiveMinutes) {
    ToHub();
    Tap("HubCanvas/ShopButton");
    const std::string card = "ShopCanvas/Panel/frame/Chests/AdChest/";
    EXPECT_TRUE(Takes(card + "FreeChestButton"));
    Tap(card + "FreeChestButton");
    // Counted after the tap but before the queue has run, so the potions of the chest are not in
    // it yet.
    const int potions = items::Inventory::CountItem("HealthPotion");
    gamerun::Frames(1);
    EXPECT_FALSE(items::PanelNewItem::instance->isOpen()) << "first the video";
    sdk::MainThreadQueue::Update();  // its callbacks, as the game's frame hook runs them
    gamerun::Frames(20);
    EXPECT_TRUE(items::PanelNewItem::instance->isOpen());
    EXPECT_TRUE(Shown("NewItemCanvas/PanelItem/1Chest"));
    EXPECT_EQ(Currency::gems, 0) << "free";
    EXPECT_EQ(items::Inventory::CountItem("HealthPotion"), potions + Shop::hpChest);
    EXPECT_TRUE(Shown("HubCanvas/BagButton/Notif")) << "the bag's mark";
    Tap("NewItemCanvas/PanelItem/CollectButton");
    // The shop is opened again because receiving the chest closed it.
    Tap("HubCanvas/ShopButton");
    EXPECT_FALSE(Takes(card + "FreeChestButton"));
    // Some frames have passed since the chest was given, so the countdown has just left five
    // minutes. Only the minutes are compared, as the seconds depend on how long the steps took.
    EXPECT_EQ(TextOf(card + "textTimerAd").substr(0, 3), "04:") << TextOf(card + "textTimerAd");
    Tap("ShopCanvas/Panel/frame/close");
    Tap("HubCanvas/BagButton");
    EXPECT_FALSE(UIScript::isNotifInventory) << "opening the bag clears the mark";
    EXPECT_FALSE(Shown("HubCanvas/BagButton/Notif"));
}

// Claiming pays 10 gems and moves the row to its next goal, from 1 level to 11. With one level
// done the new goal is not reached, so the button and the hub's mark both go off.
TEST_F(ProgressScenes, AQuestIsClaimedFromItsRow) {
    ToHub(2);  // level 1 done
    EXPECT_TRUE(Shown("HubCanvas/QuestsButton/Notif"));
    Tap("HubCanvas/QuestsButton");
    const std::string row = "QuestsCanvas/Panel/frame/Quest0/";
    EXPECT_EQ(TextOf(row + "textInfo"), "Complete 1 Levels");
    EXPECT_EQ(TextOf(row + "slider/textProgress"), "1/1");
    EXPECT_TRUE(Shown(row + "Notif"));
    EXPECT_FALSE(Takes("QuestsCanvas/Panel/frame/Quest1/QuestClaim1")) << "0 of 5 kills";
    Tap(row + "QuestClaim0");
    EXPECT_EQ(Currency::gems, 10);
    EXPECT_EQ(TextOf(row + "textInfo"), "Complete 11 Levels");
    EXPECT_FALSE(Takes(row + "QuestClaim0"));
    Tap("QuestsCanvas/Panel/frame/close");
    EXPECT_FALSE(Shown("HubCanvas/QuestsButton/Notif"));
}

// The row Skill2 holds the spell with id 3, so the numbers in the paths and in skillId differ. An
// id of 0 is a slot without a spell.
TEST_F(ProgressScenes, ASpellIsAppointedByTappingAnAttackButtonInThePanel) {
    ToHub(2);  // Stun is open, and the second special slot
    EXPECT_TRUE(Shown("HubCanvas/SkillsButton/Notif")) << "a spell never looked at";
    Tap("HubCanvas/SkillsButton");
    const std::string list = "SkillsCanvas/Panel/frame/SkillList/";
    EXPECT_EQ(TextOf(list + "Skill2/name"), "Stun");
    Tap(list + "Skill2");
    const std::string details = "SkillsCanvas/Panel/frame/Details/";
    EXPECT_EQ(TextOf(details + "titleSkill"), "Stun");
    Tap(details + "buttonAppoint");
    EXPECT_EQ(TextOf(details + "descrSkill"), "Choose a skill to replace");
    const std::string slots = details + "AttackButtonsArea/AttackButtons/";
    Tap(slots + "Slot3/Cooldown");  // locked at level 2: nothing
    // The refused tap does not end the choosing: the next tap on Slot2 works without pressing
    // buttonAppoint again.
    EXPECT_EQ(combat::ActiveSpellManager::skillId[3], 0);
    Tap(slots + "Slot2/Cooldown");  // empty and open: takes it
    EXPECT_EQ(combat::ActiveSpellManager::skillId[2], 3);
    // The choice is stored under the slot's own key as well as held in skillId.
    EXPECT_EQ(core::GameGPS::GetInt("skillId2"), 3);
    EXPECT_TRUE(Shown(list + "Skill2/checkMark"));
    Tap("SkillsCanvas/Panel/frame/close");
    EXPECT_FALSE(Shown("HubCanvas/SkillsButton/Notif"));
}

}  // namespace
