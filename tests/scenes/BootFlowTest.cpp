/*
 * Starts the game from its Init scene with a settings store in a temporary directory and a clock
 * that the fixture holds still, then steps frames by hand and checks which scene is active or how
 * much offline time was counted. Saved values are written before Init is loaded, and the outcome
 * is read from the shared state of GameGPS, SceneManager and TimeManager. That state outlives a
 * scene, so a test that starts Init several times tears the engine down and empties the profile
 * before each round.
 */
#include <gtest/gtest.h>

#include "core/GameGPS.h"
#include "core/GameLoadManager.h"
#include "core/TimeManager.h"
#include "core/TutorialFlags.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/CoreScenes.h"
#include "tests/support/TempDir.h"

namespace {

class BootFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::PlayerPrefs::Open(dir.path() / "settings.db");
        scenes::RegisterCoreScenes();
        platform::Application::SetClock([this] { return nowMs; });
    }
    void TearDown() override {
        // The clock lambda captures the fixture, so it has to be removed before the fixture is
        // destroyed.
        platform::Application::SetClock(nullptr);
        platform::PlayerPrefs::Close();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::Step(1 / 60.f);
    }
    testsupport::TempDir dir;
    // In milliseconds, while "Ttime" is in whole seconds, hence the divisions by 1000. No test
    // advances it, so the expected gaps are exact.
    int64_t nowMs = 1'700'000'000'000;
};

TEST_F(BootFlow, InitLoadsTheProfileAndReachesTheHubAfterTheLoadingScreen) {
    core::TutorialFlags::isOverTut = true;
    core::GameGPS::SetInt("lvlGeneral", 4);
    core::GameGPS::Save();
    // Empties the values in memory after the save, so the 4 expected below has to come back from
    // the store.
    core::GameGPS::SetData({});

    platform::SceneManager::LoadScene("Init");
    RunFrames(2);
    EXPECT_EQ(platform::SceneManager::GetActiveSceneName(), "Loading");
    EXPECT_EQ(core::GameGPS::GetInt("lvlGeneral", 1), 4);
    RunFrames(100);  // ~1.7 s: the loading screen holds for 2 s
    EXPECT_EQ(platform::SceneManager::GetActiveSceneName(), "Loading");
    // 132 frames in all, 2.2 s, which is past the 2 s hold.
    RunFrames(30);
    EXPECT_EQ(platform::SceneManager::GetActiveSceneName(), "Hub");
    ASSERT_TRUE(core::TimeManager::instance) << "the clock survives scene changes";

    // Return opens the level select (the Play button's panel), and in it starts the
    // chosen level through the loading screen.
    ASSERT_NE(platform::GameObject::Find("HubCanvas/PlayButton"), nullptr);
    for (int press = 0; press < 2; ++press) {
        platform::Input::FeedKey(platform::KeyCode::Return, true);
        RunFrames(2);
        platform::Input::FeedKey(platform::KeyCode::Return, false);
        // A frame with the key up lets the second round count as a new press.
        RunFrames(1);
    }
    EXPECT_EQ(platform::SceneManager::GetActiveSceneName(), "Loading");
    EXPECT_EQ(core::GameLoadManager::NameScene, "SampleScene");
}

TEST_F(BootFlow, OfflineTimeIsTheGapLessThePreviousPlayTime) {
    // A previous run started 1000 s ago and played 300 s of it.
    core::GameGPS::SetString("Ttime", std::to_string(nowMs / 1000 - 1000));
    core::GameGPS::SetFloat("curTime", 300.5f);
    platform::SceneManager::LoadScene("Init");
    RunFrames(1);
    ASSERT_TRUE(core::TimeManager::instance);
    // 1000 s of gap less 300 s played; the half second of 300.5 does not show.
    EXPECT_EQ(core::TimeManager::instance->timePassed, 700);
    EXPECT_EQ(core::GameGPS::GetString("Ttime"), std::to_string(nowMs / 1000));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(core::GameGPS::GetFloat("curTime", -1), 0);
}

TEST_F(BootFlow, AStoredPlayTimeOutOfRangeNeverOverflowsTheOfflineTime) {
    // The previous run started 1000 s ago.
    struct Case {
        const char* played;  // stored "curTime"
        int passed;          // timePassed
    };
    // played, passed
    const Case cases[] = {
        {"5000", 0},     // longer than the gap
        {"3e9", 0},      // beyond what an int holds
        {"-3e9", 1000},  // no count of seconds: counts as none
        {"nan", 1000},
    };
    for (const Case& c : cases) {
        platform::Engine::Teardown();
        core::GameGPS::SetData({});
        core::GameGPS::isInit = false;
        core::GameGPS::SetString("Ttime", std::to_string(nowMs / 1000 - 1000));
        // Written as text, so that values such as "nan" reach the parsing as they stand.
        core::GameGPS::SetString("curTime", c.played);
        platform::SceneManager::LoadScene("Init");
        RunFrames(1);
        ASSERT_TRUE(core::TimeManager::instance);
        EXPECT_EQ(core::TimeManager::instance->timePassed, c.passed) << c.played;
    }
}

TEST_F(BootFlow, FirstLaunchAndUnreadableStampCountNoOfflineTime) {
    // The last stamp is a valid number but lies far after nowMs / 1000 = 1700000000, so the gap
    // would be negative.
    for (const char* stamp : {"", "garbage", "99999999999"}) {
        platform::Engine::Teardown();
        core::GameGPS::SetData({});
        core::GameGPS::isInit = false;
        if (*stamp) core::GameGPS::SetString("Ttime", stamp);
        platform::SceneManager::LoadScene("Init");
        RunFrames(1);
        ASSERT_TRUE(core::TimeManager::instance);
        EXPECT_EQ(core::TimeManager::instance->timePassed, 0) << stamp;
    }
}

}  // namespace
