// The quests: targets by goal and claim, claims that keep the progress, the
// rewards, the quest mark, and what survives a restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "items/Quests.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "presentation/UIScript.h"
#include "tests/items/ItemsTestSupport.h"

namespace {

using core::Currency;
using core::GameGPS;
using items::Quests;
using presentation::UIScript;

// One row per goal. targets needs at least two entries, because the test reads targets[1] for the
// description.
struct TargetCase {
    int goal;
    std::vector<float> targets;  // start, then after each claim
    const char* second;          // the description after one claim
};
class QuestTargets : public testing::TestWithParam<TargetCase> {};

// NextTarget gets the listed previous target, not its own last result, so one wrong step fails
// alone. The rule differs by goal: goal 0 adds 10 (1, 11, 21), goal 1 multiplies by 4 (5, 20, 80),
// goal 2 adds 4, and goals 3 to 5 double.
TEST_P(QuestTargets, RiseByTheirGoalsRule) {
    const TargetCase& c = GetParam();
    EXPECT_FLOAT_EQ(Quests::kStartTarget[size_t(c.goal)], c.targets[0]);
    for (size_t i = 1; i < c.targets.size(); ++i)
        EXPECT_FLOAT_EQ(Quests::NextTarget(c.goal, c.targets[i - 1]), c.targets[i])
            << "goal " << c.goal << " claim " << i;
    EXPECT_EQ(Quests::Description(c.goal, c.targets[1]), c.second);
}

// goal, targets from the start, the description of the second target
INSTANTIATE_TEST_SUITE_P(Quests, QuestTargets,
                         testing::Values(TargetCase{0, {1, 11, 21, 31}, "Complete 11 Levels"},
                                         TargetCase{1, {5, 20, 80, 320, 1280}, "Kill 20 Enemies"},
                                         TargetCase{2, {2, 6, 10}, "Reach Arena Level 6"},
                                         TargetCase{3, {2, 4, 8, 16}, "Craft 4 Items"},
                                         TargetCase{4, {2, 4, 8}, "Upgrade 4 Items"},
                                         TargetCase{5, {3, 6, 12}, "Disassemble 6 Items"}));

class QuestsTest : public itemstest::ItemsTest {
  protected:
    // Saved progress and stored targets have to be set before this call, because the component
    // takes them up in the step that starts it.
    Quests* Make() {
        quests = platform::GameObject::Create("Quests")->AddComponent<Quests>();
        platform::Engine::Step(1.0f / 60);  // started
        return quests;
    }
    Quests* quests = nullptr;
};

TEST_F(QuestsTest, TheFirstDescriptionHasNoDecimals) {
    // Targets are floats, so the text has to turn 1.0 into "1".
    Make()->OpenPanel();
    EXPECT_EQ(Quests::descrQuest[0], "Complete 1 Levels");
    EXPECT_EQ(Quests::descrQuest[1], "Kill 5 Enemies");
}

TEST_F(QuestsTest, ANewPlayerWhoFinishesLevelOneClaimsTenGems) {
    // lvlMax is the level reached, so 2 means one completed level, which meets the first target of
    // 1.
    core::GameManager::lvlMax = 2;
    Make();
    EXPECT_TRUE(UIScript::isNotifQuest) << "raised at start";
    quests->Claim(Quests::kLevels);
    EXPECT_EQ(Currency::gems, 10);
    EXPECT_FLOAT_EQ(Quests::statQuest[0], 11);
    EXPECT_FALSE(Quests::Claimable(Quests::kLevels)) << "next: 11 completed levels";
    quests->Claim(Quests::kLevels);
    EXPECT_EQ(Currency::gems, 10) << "not claimable: nothing paid";
    // Closing works the mark out afresh and can lower it, which RefreshNotif does not do.
    quests->ClosePanel();
    EXPECT_FALSE(UIScript::isNotifQuest) << "closing tells the truth";
}

TEST_F(QuestsTest, ClaimsNeverLowerTheProgress) {
    // A claim raises the target and takes nothing off the count. 85 kills pass 5, 20 and 80, so
    // three claims pay 3 * 250 = 750 gold and stop at 320.
    GameGPS::SetInt("DeathCountMobs", 85);
    Make();
    quests->Claim(Quests::kKills);
    EXPECT_EQ(Quests::curProgress[1], 85) << "the kills stay counted";
    EXPECT_TRUE(Quests::Claimable(Quests::kKills)) << "85 reaches the next target, 20, at once";
    quests->Claim(Quests::kKills);
    quests->Claim(Quests::kKills);
    EXPECT_FLOAT_EQ(Quests::statQuest[1], 320);
    EXPECT_FALSE(Quests::Claimable(Quests::kKills));
    EXPECT_FLOAT_EQ(Currency::gold, 750);
    EXPECT_EQ(Quests::lvlQuest[1], 3);
    EXPECT_EQ(GameGPS::GetInt("lvlQuest1"), 3);
    EXPECT_FLOAT_EQ(GameGPS::GetFloat("statQuest1"), 320);
    EXPECT_EQ(GameGPS::GetInt("DeathCountMobs"), 85);
}

TEST_F(QuestsTest, EachGoalPaysItsReward) {
    core::GameManager::lvlMax = 2;
    core::GameManager::recordLvlArena = 2;
    // These calls, with the levels and kills set around them, bring the six goals exactly to their
    // start targets: two crafts, two upgrades, three disassembled items. Reaching a target is
    // enough; it need not be passed.
    for (int goal : {Quests::kCraft, Quests::kCraft, Quests::kUpgrade, Quests::kUpgrade,
                     Quests::kDisassemble, Quests::kDisassemble, Quests::kDisassemble})
        Quests::AddProgress(goal);
    GameGPS::SetInt("DeathCountMobs", 5);
    Make();
    for (int m = 0; m < Quests::kGoals; ++m) quests->Claim(m);
    EXPECT_EQ(Currency::gems, 10);
    EXPECT_FLOAT_EQ(Currency::gold, 250 + 300);
    EXPECT_EQ(Currency::runeUpgrade, 30);
    EXPECT_EQ(Currency::legEssence, 2);
    EXPECT_EQ(Currency::Rune[0], 1);
    EXPECT_EQ(GameGPS::GetInt("Rune0"), 1) << "the rune is saved at once";
    EXPECT_EQ(Quests::lvlQuest, (std::array<int, 6>{1, 1, 1, 1, 1, 1}));
}

TEST_F(QuestsTest, TargetsAndClaimsSurviveARestart) {
    // AddProgress is static and stores the count itself, so it works before a Quests component
    // exists.
    Quests::AddProgress(Quests::kCraft);
    Quests::AddProgress(Quests::kCraft);
    EXPECT_EQ(GameGPS::GetInt("CraftItemsCount"), 2);
    Make()->Claim(Quests::kCraft);
    Restart();
    Make();
    // The claim moved the target from 2 to 4 and the count stayed at 2, so the same two crafts
    // cannot be claimed again after the restart.
    EXPECT_FLOAT_EQ(Quests::statQuest[3], 4);
    EXPECT_EQ(Quests::lvlQuest[3], 1);
    EXPECT_EQ(Quests::curProgress[3], 2);
    EXPECT_FALSE(Quests::Claimable(Quests::kCraft));
}

TEST_F(QuestsTest, TheMarkIsRaisedByARefreshAndNeverClearedByIt) {
    Make();
    EXPECT_FALSE(UIScript::isNotifQuest);
    Quests::AddProgress(Quests::kUpgrade);
    Quests::RefreshNotif();
    EXPECT_FALSE(UIScript::isNotifQuest) << "one of two upgrades";
    Quests::AddProgress(Quests::kUpgrade);
    Quests::RefreshNotif();
    EXPECT_TRUE(UIScript::isNotifQuest);
    // The target is now 4 with two upgrades done, so nothing is left to claim here, yet the mark
    // stays until the panel closes.
    quests->Claim(Quests::kUpgrade);
    Quests::RefreshNotif();
    EXPECT_TRUE(UIScript::isNotifQuest) << "a refresh only raises it";
}

TEST_F(QuestsTest, AnEditedTargetBelowOneIsNotTrusted) {
    // Stored targets of 0 and -3 would be met by no progress at all and pay out at once. Start
    // puts the first targets, 5 and 2, in their place.
    GameGPS::SetFloat("statQuest1", 0);
    GameGPS::SetFloat("statQuest4", -3);
    Make();
    EXPECT_FLOAT_EQ(Quests::statQuest[1], 5);
    EXPECT_FLOAT_EQ(Quests::statQuest[4], 2);
    EXPECT_FALSE(Quests::AnyClaimable());
}

}  // namespace
