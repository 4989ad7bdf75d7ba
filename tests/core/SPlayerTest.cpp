/*
 * Runs the whole start-up object against a stepped engine and checks that it starts its services
 * in order, feeds them frames, supplies the clock with time from an SDK hook or from web servers,
 * and flushes data when the app leaves the screen. Hooks, switches and settings are static, so
 * tests set them before `Start` reads them. `Frames` advances simulated time only, while
 * `FramesUntil` also sleeps so that real network answers can arrive. The web tests add a local
 * HTTPS server whose `Date` headers act as the time source.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/GameGPS.h"
#include "core/PlayerPrefsMgr.h"
#include "core/SDataManager.h"
#include "core/SDateManager.h"
#include "core/SDialogManager.h"
#include "core/SManager.h"
#include "core/SPlayer.h"
#include "core/TutorialFlags.h"
#include "core/Util.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TempDir.h"

namespace {

using core::SDateManager;
using core::SPlayer;
using platform::Config;
using testsupport::HttpsTestServer;

constexpr int64_t kDevice = 1'700'000'000;

struct Option {
    int value = 0;
};
// This pair must stay in the namespace of `Option`, where the JSON library finds it by
// argument-dependent lookup.
void to_json(nlohmann::json& j, const Option& o) {
    j = nlohmann::json{{"value", o.value}};
}
void from_json(const nlohmann::json& j, Option& o) {
    o.value = j.at("value").get<int>();
}

// Gives each test its own data directory and settings file and a frozen device clock. The start
// itself is left to `Start`, so a test can first install hooks or fill the store.
class Boot : public testing::Test {
  protected:
    void SetUp() override {
        platform::Paths::SetDataDir(dir.path());
        platform::PlayerPrefs::Open(dir.path() / "settings.db");
        platform::Application::SetClock([] { return kDevice * 1000; });
    }
    void TearDown() override {
        platform::Application::SetClock(nullptr);
        platform::PlayerPrefs::Close();
        platform::Paths::SetDataDir({});
    }
    SPlayer* Start() {
        SPlayer* boot = core::SManager<SPlayer>::instance();
        boot->CheckInit();
        return boot;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::Step(1 / 60.f);
    }
    // Frames on real time as well, so the loopback server's answers arrive.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            platform::Engine::Step(1 / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    testsupport::TempDir dir;
};

TEST_F(Boot, StartsTheServicesInTheirOrderOnce) {
    std::vector<std::string> order;
    SPlayer::hooks.sdkGameInit = [&] {
        order.push_back("sdk");
        // The SDK hook runs before the dialogs are given the shared timer and before the data
        // manager is initialised; the service hook below must find both done.
        EXPECT_NE(&core::SDialogManager::timer(), &SPlayer::timer);
        EXPECT_FALSE(core::SDataManager::instance().isInit());
    };
    SPlayer::hooks.services.push_back([&] {
        order.push_back("services");
        EXPECT_EQ(&core::SDialogManager::timer(), &SPlayer::timer);
        EXPECT_TRUE(core::SDataManager::instance().isInit());
        EXPECT_TRUE(SDateManager::instance().isInit());
    });
    SPlayer* boot = Start();
    // A second call must do nothing: each hook appears once in `order`, which also proves that the
    // checks inside the hooks ran.
    boot->CheckInit();
    EXPECT_EQ(order, (std::vector<std::string>{"sdk", "services"}));
    EXPECT_TRUE(platform::Application::neverSleep);
    EXPECT_EQ(platform::Application::targetFrameRate, 60);
}

TEST_F(Boot, FramesStepTimersClockAndOptionsOnUnscaledTime) {
    const int64_t server = 1'710'000'000;
    SPlayer::hooks.networkTimeSeconds = [&] { return server; };
    // Added before the start, so an option registered early has to survive the manager's
    // initialisation.
    auto& option = core::SDataManager::instance().AddOption<Option>("boot");
    Start();
    platform::Time::SetTimeScale(0);  // a paused game
    int fired = 0;
    SPlayer::timer.SetTimer(
        0.5f, [&] { ++fired; }, "half");
    option.data.value = 9;
    option.SetDirty(true);
    // 70 frames are about 1.17 s: the half-second timer fires at 0.5 and 1.0 s, and the clock has
    // its first tick. The second tick, at 2 s, is not reached, so the time still equals `server`
    // exactly.
    Frames(70);
    platform::Time::SetTimeScale(1);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(option.isDirty);
    EXPECT_EQ(SDateManager::instance().curTime(), server);
}

// A row combines the switch, the presence of the hook and the SDK's answer; the clock is
// synchronised only when all three supply a time.
struct NetworkTimeCase {
    const char* what;
    bool useNetworkTime;
    bool hook;
    int64_t sdkTime;
    int64_t synced;  // curTime after the first tick; 0: not synchronised
};
class NetworkTime : public Boot, public testing::WithParamInterface<NetworkTimeCase> {};

TEST_P(NetworkTime, AnswersWithTheSdkTime) {
    const NetworkTimeCase& c = GetParam();
    SPlayer::useNetworkTime = c.useNetworkTime;
    int asked = 0;
    if (c.hook)
        SPlayer::hooks.networkTimeSeconds = [&] {
            ++asked;
            return c.sdkTime;
        };
    Start();
    // One frame more than a second, so that rounding in the summed 1/60 steps cannot leave the
    // first tick just short.
    Frames(61);
    EXPECT_EQ(SDateManager::instance().curTime(), c.synced) << c.what;
    // With the switch off, the hook must not even be called, rather than called and its answer
    // dropped.
    EXPECT_EQ(asked > 0, c.useNetworkTime && c.hook) << c.what;
}

// what, useNetworkTime, hook, SDK time, synchronised at
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkTime,
    testing::Values(NetworkTimeCase{"SDK time", true, true, 1710000000, 1710000000},
                    NetworkTimeCase{"no SDK time yet", true, true, 0, 0},
                    NetworkTimeCase{"switched off", false, true, 1710000000, 0},
                    NetworkTimeCase{"no SDK", true, false, 0, 0}));

// Points the clock at web sources served by a local HTTPS server. The client is given that
// server's CA file, as its certificate is not one a system store would know. The settings are
// global, so `TearDown` puts them back for the tests that follow.
class WebTime : public Boot {
  protected:
    void SetUp() override {
        Boot::SetUp();
        Config::SetString("net.ca_file", server.CaFile().string());
        Config::SetString("time.request_mode", "web");
    }
    void TearDown() override {
        Config::SetString("net.ca_file", "");
        Config::SetString("time.request_mode", "sdk");
        Config::SetStringArray("time.sources", {});
        Boot::TearDown();
    }
    // The time is carried by the header alone; the page body holds none.
    static HttpsTestServer::Handler Dated(const char* date) {
        return HttpsTestServer::Reply(200, "<html></html>", {{"Date", date}}, "text/html");
    }
    HttpsTestServer server;
};

TEST_F(WebTime, TheFirstSourceWithATrustedDateSetsTheClockAndMovesFirst) {
    // Six sources fail, each in its own way, before `/good` is reached. The 404 carries a
    // well-formed date in 2033, so using it regardless of the status would set a visibly different
    // time.
    server.Get("/missing",
               HttpsTestServer::Reply(404, "", {{"Date", "Sun, 06 Nov 2033 08:49:37 GMT"}}));
    server.Get("/nodate", HttpsTestServer::Reply(200, "<html></html>", {}, "text/html"));
    server.Get("/garbled", Dated("yesterday at noon"));
    server.Get("/past", Dated("Sun, 06 Nov 1994 08:49:37 GMT"));
    server.Get("/farfuture", Dated("Tue, 01 Jan 2200 00:00:00 GMT"));
    server.Get("/drop", HttpsTestServer::CloseConnection());
    server.Get("/good", Dated("Wed, 15 Nov 2023 06:13:20 GMT"));
    std::vector<std::string> sources;
    for (const char* p :
         {"/missing", "/nodate", "/garbled", "/past", "/farfuture", "/drop", "/good"})
        sources.push_back(server.Url(p));
    Config::SetStringArray("time.sources", sources);
    SPlayer* boot = Start();
    // Stops on the first frame with a time set, before another tick can add a second, so the exact
    // value can be compared.
    ASSERT_TRUE(FramesUntil([] { return SDateManager::instance().curTime() != 0; }));
    EXPECT_EQ(SDateManager::instance().curTime(), 1700028800);
    // The source that worked is moved, not copied: it leads the list and the length is unchanged.
    // The next walk can then begin with it.
    EXPECT_EQ(boot->timeUrlList().front(), server.Url("/good"));
    EXPECT_EQ(boot->timeUrlList().size(), sources.size());
    EXPECT_FALSE(boot->isRequesting());
}

TEST_F(WebTime, WithTheSourcesDownRequestsBackOffAndTheGameRunsOn) {
    server.Get("/down", HttpsTestServer::Reply(503, "busy"));
    Config::SetStringArray("time.sources", {server.Url("/down")});
    Start();
    // The answers come at once on loopback: each walk ends long before the next request.
    std::vector<int> asked;
    int seen = 0;
    // 3000 frames are 50 s. After the request at 46 s the next gap is 20 s, so a ninth request at
    // 66 s lies outside the run.
    for (int frame = 0; frame < 60 * 50; ++frame) {
        platform::Engine::Step(1 / 60.f);
        // Without an answer the count rises by one per request, so a change marks the frame in
        // which one went out.
        if (SDateManager::instance().requestCount() != seen) {
            seen = SDateManager::instance().requestCount();
            asked.push_back(frame);
        }
        // Real time is spent only while a request is open, which gives the loopback server a
        // chance to reply without slowing the other frames.
        if (core::SManager<SPlayer>::instance()->isRequesting())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(SDateManager::instance().curTime(), 0);
    ASSERT_EQ(asked.size(), 8u) << "requests at 1, 2, 4, 7, 12, 20, 31 and 46 s";
    const int expected[] = {1, 2, 3, 5, 8, 11, 15};
    // Gaps are measured in frames, 60 to the second; one frame of slack absorbs rounding in the
    // summed steps.
    for (size_t i = 0; i + 1 < asked.size(); ++i)
        EXPECT_NEAR(asked[i + 1] - asked[i], expected[i] * 60, 1) << i;
    EXPECT_GE(server.RequestCount(), asked.size() - 1) << "every request reached the source";
}

struct SettingsCase {
    const char* mode;
    std::vector<std::string> sources;
    const char* error;  // part of the message; "" when fine
};
class TimeSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(TimeSettings, OnlyHttpsSourcesAndAKnownMode) {
    Config::SetString("time.request_mode", GetParam().mode);
    Config::SetStringArray("time.sources", GetParam().sources);
    std::string error = SPlayer::CheckTimeSettings();
    // Tests the first character: an empty text means that the settings must be accepted.
    if (*GetParam().error)
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    else
        EXPECT_EQ(error, "");
    Config::SetString("time.request_mode", "sdk");
}

// mode, sources, error
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSettings,
    testing::Values(SettingsCase{"web", {"https://a.example", "HTTPS://b.example"}, ""},
                    SettingsCase{"sdk", {}, ""}, SettingsCase{"ntp", {}, "request_mode"},
                    SettingsCase{
                        "web", {"https://a.example", "http://b.example"}, "http://b.example"},
                    SettingsCase{"web", {"file:///etc/passwd"}, "not an https address"},
                    SettingsCase{"web", {"https://"}, "not an https address"}));

TEST_F(Boot, ACommittedSaveIsOnDiskWithinAFrame) {
    core::TutorialFlags::isOverTut = true;
    Start();
    core::GameGPS::SetInt("lvlMax", 3);
    core::GameGPS::Save();
    // Both saves come before the frame, and the single frame below must leave nothing pending.
    core::GameGPS::Save();
    EXPECT_TRUE(platform::PlayerPrefs::HasPendingChanges());
    Frames(1);
    EXPECT_FALSE(platform::PlayerPrefs::HasPendingChanges());
}

TEST_F(Boot, BackgroundAndQuitFlushEverythingKept) {
    // Each pass plays a complete run of the app: static state is reset, the store opened, the app
    // started, and the file then read back as the next run would.
    for (auto what : {platform::AppLifecycle::Background, platform::AppLifecycle::Quitting}) {
        platform::ClassState::ResetAll();
        platform::PlayerPrefs::Open(dir.path() / "settings.db");
        core::TutorialFlags::isOverTut = true;
        core::GameGPS::isInit = true;  // the table was loaded
        SPlayer::hooks.networkTimeSeconds = [] { return int64_t{1'710'000'000}; };
        Start();
        // Past the first tick, so the clock has a trusted time to store; the check of `kStoreKey`
        // below depends on it.
        Frames(61);                         // synchronised
        core::GameGPS::SetInt("gold", 77);  // changed, not yet saved
        core::PlayerPrefsMgr::SetInt("shell", 5);
        if (what == platform::AppLifecycle::Background)
            platform::Application::EnterBackground();
        else
            platform::Application::NotifyQuitting();
        EXPECT_FALSE(platform::PlayerPrefs::HasPendingChanges());
        // What the next run reads from the file.
        platform::PlayerPrefs::Close();
        // Wipes what is held in memory, so the values below can only come from the reopened file.
        platform::ClassState::ResetAll();
        platform::PlayerPrefs::Open(dir.path() / "settings.db");
        core::GameGPS::Authenticated();
        EXPECT_EQ(core::GameGPS::GetInt("gold"), 77);
        EXPECT_EQ(core::PlayerPrefsMgr::GetInt("shell"), 5);
        EXPECT_TRUE(core::PlayerPrefsMgr::HasKey(SDateManager::kStoreKey));
    }
}

TEST_F(Boot, AFlushBeforeTheTableIsLoadedLeavesTheStoredProfile) {
    core::TutorialFlags::isOverTut = true;
    core::GameGPS::SetInt("gold", 500);
    core::GameGPS::WriteProfile();
    // Empties the table in memory while 500 stays in the store, and the table is not marked as
    // loaded. A flush that wrote it now would replace the stored profile with nothing.
    core::GameGPS::SetData({});
    Start();
    platform::Application::EnterBackground();
    core::GameGPS::Authenticated();
    EXPECT_EQ(core::GameGPS::GetInt("gold"), 500);
}

TEST_F(Boot, ComingBackUntrustsTheClockAndAsksAgain) {
    int64_t sdk = 1'710'000'000;
    SPlayer::hooks.networkTimeSeconds = [&] { return sdk; };
    Start();
    Frames(61);
    ASSERT_EQ(SDateManager::instance().curTime(), sdk);
    platform::Application::EnterBackground();
    // Has to change before the return to the foreground, which asks at once; with the old value
    // the clock would be set again straight away.
    sdk = 0;  // no answer yet on the way back
    platform::Application::EnterForeground();
    EXPECT_EQ(SDateManager::instance().curTime(), 0);
    EXPECT_EQ(SDateManager::instance().requestCount(), 1);
}

TEST_F(Boot, GameInitFinishCallsBackAtOnceOnceItHappened) {
    SPlayer* boot = Start();
    int calls = 0;
    SPlayer::listener.OnGameInitFinish(this, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    boot->OnGameInitFinish();
    EXPECT_EQ(calls, 1);
    // A different owner, registered after the event, is called immediately. The total of 2 also
    // shows that the first callback was not run again.
    SPlayer::listener.OnGameInitFinish(&calls, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    // The same rule for the shop configuration, with this flag telling that it has already
    // arrived.
    core::Util::ShopConfigInit = true;
    SPlayer::listener.OnGetShopConfigFinish(this, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
}

}  // namespace
