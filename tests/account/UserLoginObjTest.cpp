// The shell root: boot, configuration check, quiet sign-in at start, and the
// play-time rating prompt.

#include "account/UserLoginObj.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/AccountDialog.h"
#include "account/AccountUi.h"
#include "account/LoginUIManager.h"
#include "account/UserInfo.h"
#include "core/GameManager.h"
#include "core/NetLoadingDialog.h"
#include "core/SDialogManager.h"
#include "core/SManager.h"
#include "core/SPlayer.h"
#include "core/Util.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using account::UserLoginObj;
using accounttest::AccountTest;
using core::Util;

// Creation already runs the configuration check hook, so a test that needs hooks sets them before
// calling this. The flag can still be set after AddComponent because Start has not run yet.
UserLoginObj* MakeRoot(bool afterGameInit = false) {
    auto* root = platform::GameObject::Create("UserLoginObj")->AddComponent<UserLoginObj>();
    root->isLoginAfterGameInit = afterGameInit;  // read at Start, before the first frame
    return root;
}

class ShellRoot : public AccountTest {
  protected:
    // The same address and password go to the service and to the stored last login, so a quiet
    // sign-in succeeds. If the two differed, the start would take the failure path instead.
    void StoreCredentials() {
        service.AddAccount("ana@example.com", "", "secret1");
        account::LoginUIManager::SetLastUserAccount("ana@example.com");
        account::LoginUIManager::SetLastUserPwd("secret1");
    }
};

TEST_F(ShellRoot, CreationBootsTheFrameworkAndBecomesTheInstance) {
    UserLoginObj* root = MakeRoot();
    EXPECT_TRUE(core::SManager<core::SPlayer>::instance()->isInit());
    EXPECT_EQ(UserLoginObj::instance.get(), root);
    // A second root is a separate object, but it must not take over the instance pointer from the
    // first.
    UserLoginObj* second = MakeRoot();
    EXPECT_EQ(UserLoginObj::instance.get(), root) << "the first one stays the instance";
    EXPECT_NE(second, root);
}

TEST_F(ShellRoot, TheConfigurationCheckHoldsTheLoadingPageUntilTheShopAnswers) {
    account::AccountUi::loadingPage = true;
    std::function<void()> answer;
    // The hook keeps the callback instead of calling it, so the test decides when the shop
    // answers. It has to be in place before MakeRoot, which calls it.
    UserLoginObj::hooks.configurationCheck = [&](std::function<void()> done) { answer = done; };
    MakeRoot();
    ASSERT_TRUE(answer);
    // No frame has run yet, so the page must already be open when creation returns.
    EXPECT_TRUE(core::SDialogManager::instance().HasDialog<core::NetLoadingDialog>());
    answer();
    // The page may take a few frames to close after the answer.
    Run(0.1f);
    EXPECT_FALSE(core::SDialogManager::instance().HasDialog<core::NetLoadingDialog>());
}

TEST_F(ShellRoot, WithoutAConfigurationCheckNoLoadingPageOpens) {
    // The flag is on as in the test above, so the absent hook is what keeps the page from opening.
    account::AccountUi::loadingPage = true;
    MakeRoot();
    EXPECT_FALSE(core::SDialogManager::instance().HasDialog<core::NetLoadingDialog>());
}

TEST_F(ShellRoot, AStartSignsTheLastAccountInQuietlyAndSaysSo) {
    StoreCredentials();
    // The capture starts before the root exists, so no line of the sign-in is missed.
    testsupport::LogCapture log;
    MakeRoot();
    ASSERT_TRUE(StepUntil([&] { return client().isLogin(); }));
    // These extra frames give a late toast or dialog time to appear before the checks that there
    // is none.
    Run(0.1f);
    EXPECT_TRUE(log.Contains("UserLoginObj: signed in quietly with the last account"));
    EXPECT_TRUE(toasts.empty()) << "quiet: no toast, no page";
    EXPECT_FALSE(core::SDialogManager::instance().hasAnyDialog());
}

TEST_F(ShellRoot, WaitsForTheEndOfGameInitialisationWhenAskedTo) {
    StoreCredentials();
    MakeRoot(/*afterGameInit=*/true);
    // Valid credentials are stored, so the flag alone holds the login back during this half
    // second.
    Run(0.5f);
    EXPECT_EQ(service.Count("login"), 0u);
    core::SManager<core::SPlayer>::instance()->OnGameInitFinish();
    ASSERT_TRUE(StepUntil([&] { return client().isLogin(); }));
}

struct FailedStartCase {
    platform::RuntimePlatform platform;
    bool accountPage;
};
class FailedQuietLogin : public ShellRoot, public testing::WithParamInterface<FailedStartCase> {};

TEST_P(FailedQuietLogin, OpensTheAccountPageOnIosOnly) {
    // The platform is set before the root exists, because the sign-in fails within the first
    // frames and the choice of page depends on it.
    platform::Application::SetPlatform(GetParam().platform);
    MakeRoot();  // nothing stored: fails at once
    Run(0.1f);
    EXPECT_EQ(core::SDialogManager::instance().HasDialog<account::AccountDialog>(),
              GetParam().accountPage);
}

// platform, account page opened
INSTANTIATE_TEST_SUITE_P(Platforms, FailedQuietLogin,
                         testing::Values(FailedStartCase{platform::RuntimePlatform::IPhone, true},
                                         FailedStartCase{platform::RuntimePlatform::Android,
                                                         false}));

// --- play-time rating prompt

struct PromptCase {
    const char* name;
    bool open;
    // Ten seconds is the shortest period seen to work here: 10 opens prompts, 9 opens none.
    int interval;
    // -1 means no limit.
    int num;
    // Mode 1 stops the prompts after a followed level prompt but not after a followed play-time
    // prompt; mode 2 stops them after a followed play-time prompt.
    int jumpToClose;
    bool followedPlayTimePrompt;
    bool followedLevelPrompt;
    std::vector<int> seconds;  // when the rating dialog opens, within 50 s
};

class PlayTimePrompt : public AccountTest, public testing::WithParamInterface<PromptCase> {};

// An opening falls two seconds after each full period, counted from the call that starts the
// timer. With an interval of 10 that gives 12, 22, 32 and 42; the next, at 52, lies outside the 50
// seconds run. With 20 it gives 22 and 42.
TEST_P(PlayTimePrompt, OpensTwoSecondsAfterEachPeriodWhileAllowed) {
    const PromptCase& c = GetParam();
    if (c.followedPlayTimePrompt) Util::UpdateGameDurationJumpToClose();
    if (c.followedLevelPrompt) Util::UpdateLevelJumpToClose();
    std::vector<int> opened;
    UserLoginObj::hooks.openRatingDialog = [&] {
        // Adding 0.5 before the cast rounds to the nearest second, so a frame that lands at 21.99
        // or 22.02 counts as 22.
        opened.push_back(static_cast<int>(platform::Time::time() + 0.5));
    };
    UserLoginObj* root = MakeRoot();
    // The settings are filled in before the timer is started below, so the timer finds the values
    // of this case.
    Util::GameDurationOpen = c.open;
    Util::GameDurationGuideConfigData =
        core::GameDurationGuideConfigData{c.interval, c.num, c.jumpToClose};
    const double start = platform::Time::time();
    root->OpenGameDurationGuideConTime();
    Run(50);
    // The hook recorded absolute engine time; the expected seconds count from the start of the
    // timer.
    for (int& s : opened) s -= static_cast<int>(start);
    EXPECT_EQ(opened, c.seconds);
    // The first-guide flag is still true when no prompt opened and turns false once one has.
    EXPECT_EQ(!Util::GetGameDurationFirstGuide(), !c.seconds.empty());
    if (!c.seconds.empty()) {
        EXPECT_EQ(root->curGuideConfigKey, UserLoginObj::GuideConfigKey::GameDurationOpen);
    }
}

// name, switched on, interval (s), prompts at most, jump mode, followed a play-time
// prompt, followed a level prompt, openings within 50 s
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayTimePrompt,
    testing::Values(PromptCase{"TwoPerRun", true, 20, 2, 0, false, false, {22, 42}},
                    PromptCase{"NoLimit", true, 10, -1, 0, false, false, {12, 22, 32, 42}},
                    PromptCase{"Off", false, 20, -1, 0, false, false, {}},
                    PromptCase{"IntervalTooShort", true, 9, -1, 0, false, false, {}},
                    PromptCase{"FollowedMode2", true, 20, -1, 2, true, false, {}},
                    PromptCase{"FollowedMode1KeepsGoing", true, 20, -1, 1, true, false, {22, 42}},
                    PromptCase{"FollowedLevelPromptMode1", true, 20, -1, 1, false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellRoot, ThePromptCountsGameTimeNotPausedTime) {
    std::vector<double> opened;
    UserLoginObj::hooks.openRatingDialog = [&] { opened.push_back(platform::Time::time()); };
    UserLoginObj* root = MakeRoot();
    Util::GameDurationOpen = true;
    Util::GameDurationGuideConfigData = core::GameDurationGuideConfigData{10, 1, 0};
    root->OpenGameDurationGuideConTime();
    // The timer is already running when the clock stops, so this covers a pause in the middle of a
    // period.
    platform::Time::SetTimeScale(0);
    Run(30);
    EXPECT_TRUE(opened.empty());
    platform::Time::SetTimeScale(1);
    // The prompt is due after 10 + 2 = 12 seconds of game time, so 13 is enough. Had the paused 30
    // seconds counted, it would have opened earlier.
    Run(13);
    EXPECT_EQ(opened.size(), 1u);
}

TEST(UserInfo, ShowsTheHighestLevel) {
    auto* go = platform::GameObject::Create("Level");
    auto* text = go->AddComponent<platform::Text>();
    go->AddComponent<account::UserInfo>();
    // The level is set after the component was added and before the first step, so the text must
    // be filled in by the frame, not at creation.
    core::GameManager::lvlMax = 17;
    platform::Engine::Step(1.0f / 60);
    EXPECT_EQ(text->text, "17");
}

}  // namespace
