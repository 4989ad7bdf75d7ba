// The hub as the player meets it: a button for every panel that exists (and none
// for those that do not yet), each opening its panel, which pops in and closes
// with its close button or Escape; the dungeon objects' templates carry their
// points; the battle screen has its potion button.

#include <gtest/gtest.h>

#include <string>

#include "battle/ObjectPoints.h"
#include "battle/SupplyObj.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "hub/PanelArena.h"
#include "hub/PanelPop.h"
#include "hub/PanelSelectDiff.h"
#include "items/InventoryPanel.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Text.h"
#include "presentation/SettingsScript.h"
#include "scenes/DungeonObjectViews.h"
#include "scenes/HubScene.h"
#include "tests/scenes/GameRun.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;

// Brings a freshly started game to the hub for each test. The fixture object is new per test, and
// so is the folder that holds its settings.
class Hub : public testing::Test {
  protected:
    void SetUp() override {
        gamerun::Start(dir.path());
        ASSERT_TRUE(gamerun::RunUntilScene(core::kHubScene));
        // The extra frames let the hub's objects run a little before a test looks for buttons or
        // taps them.
        gamerun::Frames(3);
    }
    // Kill resets the class state first. Clearing the data directory then keeps a later test from
    // going on with this fixture's folder.
    void TearDown() override {
        gamerun::Kill();
        Paths::SetDataDir({});
    }
    // Linear search by id, giving null when the hub lists no such panel. The pointer leads into
    // the list from HubPanels(), so it is good only while that list stands.
    static const scenes::HubPanel* PanelOf(const std::string& id) {
        for (const scenes::HubPanel& p : scenes::HubPanels())
            if (p.id == id) return &p;
        return nullptr;
    }
    // Holds the key down for one frame and releases it for the next, so two calls in a row count
    // as two separate presses.
    static void Key(KeyCode k) {
        Input::FeedKey(k, true);
        gamerun::Frames(1);
        Input::FeedKey(k, false);
        gamerun::Frames(1);
    }
    testsupport::TempDir dir;
};

struct ButtonCase {
    const char* id;
    const char* button;  // under HubCanvas
};

class HubButton : public Hub, public testing::WithParamInterface<ButtonCase> {};

// Runs once per ButtonCase. The closed state is checked before the tap, so a panel that was
// already open cannot pass as opened by its button.
TEST_P(HubButton, OpensItsPanelWhichPopsInAndClosesWithEscape) {
    const ButtonCase& c = GetParam();
    const scenes::HubPanel* p = PanelOf(c.id);
    ASSERT_NE(p, nullptr) << c.id;
    ASSERT_TRUE(p->isOpen);
    EXPECT_FALSE(p->isOpen());
    gamerun::Tap(gamerun::Point(std::string("HubCanvas/") + c.button));
    EXPECT_TRUE(p->isOpen()) << c.button << " did not open its panel";
    Key(KeyCode::Escape);
    EXPECT_FALSE(p->isOpen()) << "Escape left it open";
}

// There is no name generator, so gtest numbers the cases from 0 in this order. A failure in case 3
// is the merchant.
INSTANTIATE_TEST_SUITE_P(Panels, HubButton,
                         testing::Values(
                             // panel, its button
                             ButtonCase{"bag", "BagButton"}, ButtonCase{"stats", "HeroButton"},
                             ButtonCase{"settings", "SettingsButton"},
                             ButtonCase{"merchant", "MerchantButton"},
                             ButtonCase{"levels", "PlayButton"}));

TEST_F(Hub, ShowsAButtonOnlyForPanelsThatExist) {
    // panel, its button
    const ButtonCase all[] = {
        {"skills", "SkillsButton"},        {"shop", "ShopButton"},       {"craft", "CraftButton"},
        {"upgrade", "UpgradeButton"},      {"quests", "QuestsButton"},   {"mail", "MailButton"},
        {"gemshop", "Currency/Gems/plus"}, {"account", "AccountButton"}, {"bag", "BagButton"},
        {"levels", "PlayButton"}};
    // Compares two yes-or-no answers, so it fails both for a button without a panel and for a
    // panel without its button.
    for (const ButtonCase& c : all)
        EXPECT_EQ(GameObject::Find(std::string("HubCanvas/") + c.button) != nullptr,
                  PanelOf(c.id) != nullptr)
            << c.id;
    // An entry with an id must have a way to open it. One with an empty id may go without.
    for (const scenes::HubPanel& p : scenes::HubPanels())
        EXPECT_TRUE(p.id.empty() || p.open) << p.id;
    EXPECT_NE(GameObject::Find("HubCanvas/ArenaButton"), nullptr);
    EXPECT_NE(GameObject::Find("HubCanvas/Currency/Gold/amount"), nullptr);
    EXPECT_NE(GameObject::Find("HubCanvas/Currency/Gems/amount"), nullptr);
}

TEST_F(Hub, APanelPopsInFromAHundredthAndEscapeClosesTheTopOneFirst) {
    gamerun::Tap(gamerun::Point("HubCanvas/PlayButton"));
    GameObject* frame = GameObject::Find("PanelSelectDiff/Panel/frame");
    ASSERT_NE(frame, nullptr);
    auto* pop = frame->GetComponent<hub::PanelPop>();
    ASSERT_NE(pop, nullptr);
    // The tap has run two frames, so the pop-in is still under way and the scale is below 1.
    // Twenty more frames, a third of a second, must bring it to exactly full size.
    EXPECT_LT(frame->transform().localScale.x, 1);
    gamerun::Frames(20);
    EXPECT_FLOAT_EQ(frame->transform().localScale.x, 1);
    // Checks the two ends of the scale curve directly, apart from frame timing.
    EXPECT_FLOAT_EQ(hub::PanelPop::ScaleAt(0), hub::PanelPop::kStartScale);
    EXPECT_FLOAT_EQ(hub::PanelPop::ScaleAt(1), 1);

    // The boss panel over the level select: Escape closes it, then the level select.
    gamerun::Tap(gamerun::Point("PanelSelectDiff/Panel/frame/bossBox/aboutBoss"));
    GameObject* boss = GameObject::Find("PanelAboutBoss/Panel");
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->activeSelf());
    // One press must close one panel. If it reached both, the level select would already be shut
    // at the check below.
    Key(KeyCode::Escape);
    EXPECT_FALSE(boss->activeSelf());
    ASSERT_TRUE(hub::PanelSelectDiff::instance);
    EXPECT_TRUE(hub::PanelSelectDiff::instance->isOpen());
    Key(KeyCode::Escape);
    EXPECT_FALSE(hub::PanelSelectDiff::instance->isOpen());
}

TEST_F(Hub, TheCloseButtonClosesAPanel) {
    gamerun::Tap(gamerun::Point("HubCanvas/PlayButton"));
    // Waits out the pop-in, because the tap reads the button's rectangle once and uses that point
    // for both press and release.
    gamerun::Frames(20);
    ASSERT_TRUE(hub::PanelSelectDiff::instance->isOpen());
    gamerun::Tap(gamerun::Point("PanelSelectDiff/Panel/frame/close"));
    EXPECT_FALSE(hub::PanelSelectDiff::instance->isOpen());
}

TEST_F(Hub, FightInTheLevelSelectGoesToTheBattle) {
    // Set before the level select opens, so that level 2 lies within the reached levels.
    core::GameManager::lvlMax = 3;
    gamerun::Tap(gamerun::Point("HubCanvas/PlayButton"));
    gamerun::Frames(20);
    gamerun::Tap(gamerun::Point("PanelSelectDiff/Panel/frame/Level2/LevelSlot2"));
    gamerun::Tap(gamerun::Point("PanelSelectDiff/Panel/frame/FightButton"));
    // The choice must be stored by the time Fight has been tapped. The scene change may take
    // longer, up to 300 frames or 5 s.
    EXPECT_EQ(core::GameManager::lvlGeneral, 2);
    ASSERT_TRUE(gamerun::RunUntilScene(core::kBattleScene, 300));
    EXPECT_NE(GameObject::FindObjectOfType<battle::SupplyObj>(), nullptr) << "no potion button";
}

TEST_F(Hub, TheArenaSaysWhenItIsLocked) {
    // One below the level named in the expected message, so this tests the last locked value.
    core::GameManager::lvlMax = 5;
    gamerun::Tap(gamerun::Point("HubCanvas/ArenaButton"));
    EXPECT_FALSE(hub::PanelArena::instance->isOpen());
    GameObject* alert = GameObject::Find("AlertCanvas/alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->activeSelf());
    EXPECT_EQ(GameObject::Find("AlertCanvas/alert/textAllert")->GetComponent<Text>()->text,
              "Unlocked at level 6");
    // 110 frames are about 1.83 s, which leaves some room after the alert's time is up.
    gamerun::Frames(110);  // about 1.6 s
    EXPECT_FALSE(alert->activeSelf());
}

// Needs no running game, so it stands outside the Hub fixture. CheckObjectTemplate gives an empty
// string for a complete template, and other text appears in the failure beside the path.
TEST(DungeonObjectTemplates, CarryEveryPointTheirScriptsNeed) {
    scenes::RegisterDungeonObjectTemplates();
    int n = 0;
    const char* const* paths = scenes::CheckedObjectTemplates(&n);
    // Without this an empty list would skip the loop and pass.
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) EXPECT_EQ(battle::CheckObjectTemplate(paths[i]), "") << paths[i];
}

}  // namespace
