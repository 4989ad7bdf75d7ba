/*
 * Follows ad placements from a request to the listener events and callbacks it ends in. A request
 * goes to the bridge at once, but its answers wait in MainThreadQueue, so the tests call Update
 * where the game's next frame would and check what has arrived before and after. WatchBridge and
 * Calls give the requests sent, as text lines marked [Do] or [Is]. A placement takes callbacks for
 * its own position and within its show cycle, and keeps its daily count in PlayerPrefs.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/PlayerPrefs.h"
#include "sdk/AdEvent.h"
#include "sdk/BannerAd.h"
#include "sdk/FullAd.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/Mgr.h"
#include "sdk/NativeAd.h"
#include "sdk/OpenAd.h"
#include "sdk/RewardAd.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using sdk::AdAction;
using sdk::AdType;
using sdk::MainThreadQueue;

class AdPlacement : public sdktest::SdkFixture {
  protected:
    // Records every listener event of a placement as (position, type).
    AdAction Listener() {
        // The action writes into the fixture's list through this, so it must not outlive the
        // fixture.
        return AdAction([this](int position, AdType type) { events.emplace_back(position, type); });
    }
    std::vector<std::pair<int, AdType>> events;
};

// The request leaves at once with the position and the placement's name as ext_key1; the events
// and the reward wait for Update. They arrive in the order show, reward, close, and the show
// raises both the placement's own count and the total of rewarded ads.
TEST_F(AdPlacement, RewardedShowDeliversItsCallbacksOnTheNextFrame) {
    sdk::RewardAd ad("chest", 3);
    ad.AddAdListener(Listener());
    int rewarded = 0, failed = 0;
    WatchBridge();
    ad.ShowRewardAd([&] { ++rewarded; }, [&] { ++failed; });
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(
        Calls("[Is]"),
        (std::vector<std::string>{R"([Is]--ad_showRewardAd--3--{"ext_key1":"chest"}=>True)"}));

    MainThreadQueue::Update();
    EXPECT_EQ(events, (std::vector<std::pair<int, AdType>>{
                          {3, AdType::AdShow}, {3, AdType::AdReward}, {3, AdType::AdClose}}));
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(ad.dailyCount(), 1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Daily_Count_chest"), 1);
    EXPECT_EQ(sdk::RewardAd::GetRewardAdTimes(), 1);
}

// The first show is complete after Update, which ends its cycle. The calls that follow are made by
// hand, as the native side would make them.
TEST_F(AdPlacement, CallbacksOutsideTheShowCycleAreDropped) {
    sdk::RewardAd ad("chest", 3);
    ad.AddAdListener(Listener());
    ad.ShowRewardAd(nullptr, nullptr);
    MainThreadQueue::Update();
    events.clear();
    ad.OnAction("ad_onAdClosed", 3, "");      // a second close of the same show
    ad.OnAction("ad_onAdShow", 4, "");        // another slot
    ad.OnAction("ad_onSomethingNew", 3, "");  // unknown key
    MainThreadQueue::Update();
    EXPECT_TRUE(events.empty());
    // The dropped callbacks must not count as shows either.
    EXPECT_EQ(ad.dailyCount(), 1);
    // Case does not matter to the dispatcher.
    ad.setCanCallBack(true);
    // Callbacks were switched on by hand just before, because the finished show had closed the
    // cycle and the click would be dropped for that reason, whatever its case.
    ad.OnAction("AD_ONADCLICKED", 3, "");
    MainThreadQueue::Update();
    EXPECT_EQ(events, (std::vector<std::pair<int, AdType>>{{3, AdType::AdClick}}));
}

TEST_F(AdPlacement, AFailureCallsTheFailActionOnly) {
    sdk::RewardAd ad("chest", 3);
    ad.AddAdListener(Listener());
    // A native side that does not complete the show at once: the bridge keeps quiet.
    auto& actions = sdk::Mgr::GetBridge().Actions();
    // The loop runs over a snapshot, so removing actions does not disturb it. With the listeners
    // gone, the only answers are the ones passed to OnAction below.
    for (const auto& a : actions.Snapshot<sdk::OnAction>()) actions.Remove(a);
    int rewarded = 0, failed = 0;
    ad.Load2ShowRewardAd([&] { ++rewarded; }, [&] { ++failed; });
    ad.OnAction("ad_onAdFailed", 3, "");
    ad.OnAction("ad_onAdRewardVerify", 3, "");  // too late: the failure ended the cycle
    // A failure is queued like any other answer and reaches the caller only with the next Update.
    EXPECT_EQ(failed, 0);
    MainThreadQueue::Update();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(events, (std::vector<std::pair<int, AdType>>{{3, AdType::AdFail}}));
}

// The first placement is destroyed and the settings are saved before the next run begins, so the
// count of 1 in the second one has to come from storage.
TEST_F(AdPlacement, ShowCountSurvivesARestart) {
    {
        sdk::FullAd ad("level_end", 2);
        int closed = 0;
        EXPECT_TRUE(ad.CheckShow([&] { ++closed; }));
        MainThreadQueue::Update();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(sdk::FullAd::GetFullAdTimes(), 1);
    }
    platform::PlayerPrefs::Save();
    NextRun();
    sdk::FullAd again("level_end", 2);
    EXPECT_EQ(again.dailyCount(), 1);
    again.OnNewDay();
    // The default of -1 tells a stored 0 from a missing key: a new day writes the 0 and does not
    // delete the entry.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("Daily_Count_level_end", -1), 0);
}

// The placement goes away between the request and the frame that would deliver its answers. Its
// queued callbacks must then do nothing, and its action must be gone from the bridge, which would
// otherwise keep calling a dead object.
TEST_F(AdPlacement, ADestroyedPlacementIsNotCalledBack) {
    auto ad = std::make_unique<sdk::RewardAd>("gone", 5);
    int rewarded = 0;
    ad->ShowRewardAd([&] { ++rewarded; }, nullptr);
    ad.reset();
    MainThreadQueue::Update();
    EXPECT_EQ(rewarded, 0);
    EXPECT_TRUE(sdk::Mgr::GetBridge().Actions().Snapshot<sdk::OnAction>().empty());
}

// The first show loads the banner and later ones only switch it, so four calls give one load and
// three visibility changes. The margins are passed as left, top, right, bottom: 1, 2, 3, 4 arrive
// as marginLeft 1, marginTop 2, marginRight 3 and marginBottom 4.
TEST_F(AdPlacement, BannerLoadsOnceAndThenOnlyToggles) {
    sdk::BannerAd banner("bottom", 1, false);
    banner.setMargin(1, 2, 3, 4);
    WatchBridge();
    banner.SetVisible(true);
    banner.SetVisible(true);  // already visible: only a log line
    banner.SetVisible(false);
    banner.SetVisible(true);
    EXPECT_EQ(
        Calls("[Do]--ad_load2ShowBanner"),
        (std::vector<std::string>{
            R"([Do]--ad_load2ShowBanner--1--False--{"isTop":false,"marginLeft":1,"marginRight":3,"marginTop":2,"marginBottom":4,"event":{"ext_key1":"bottom"}})"}));
    EXPECT_EQ(Calls("[Do]--ad_bannerVisible"),
              (std::vector<std::string>{"[Do]--ad_bannerVisible--1--True--",
                                        "[Do]--ad_bannerVisible--1--False--",
                                        "[Do]--ad_bannerVisible--1--True--"}));
    EXPECT_TRUE(banner.HasVisible());
}

// The placement remembers the last frame it sent. Moving x from 10 to 11 is the only change after
// the first call, so two of the three updates reach the bridge, and showing the panel sends just
// its visibility.
TEST_F(AdPlacement, NativeFrameIsSentOnlyWhenItChanges) {
    sdk::NativeAd panel("panel", 6);
    WatchBridge();
    panel.updateXyWh(10, 20, 300, 200);
    panel.updateXyWh(10, 20, 300, 200);
    panel.SetVisible(true);  // the frame has not changed: not sent again
    panel.updateXyWh(11, 20, 300, 200);
    EXPECT_EQ(Calls("[Do]--ad_nativeUpdateXyWh"),
              (std::vector<std::string>{
                  R"([Do]--ad_nativeUpdateXyWh--6--False--{"x":10,"y":20,"w":300,"h":200})",
                  R"([Do]--ad_nativeUpdateXyWh--6--False--{"x":11,"y":20,"w":300,"h":200})"}));
    EXPECT_EQ(Calls("[Do]--ad_nativeVisible"),
              (std::vector<std::string>{"[Do]--ad_nativeVisible--6--True--"}));
}

// Without a PreShow the request is refused before the bridge is asked, and its callback is never
// run: closed ends at 1, from the second request alone. PreShow is what sends the load.
TEST_F(AdPlacement, OpenAdNeedsAPreShow) {
    sdk::OpenAd open("splash", 9);
    int closed = 0;
    WatchBridge();
    EXPECT_FALSE(open.CheckShow([&] { ++closed; }));
    EXPECT_TRUE(Calls("[Is]").empty());
    EXPECT_TRUE(open.PreShow());
    EXPECT_EQ(Calls("[Do]"), (std::vector<std::string>{"[Do]--ad_loadAd--9--False--"}));
    EXPECT_TRUE(open.CheckShow([&] { ++closed; }));
    MainThreadQueue::Update();
    EXPECT_EQ(closed, 1);
}

// The placement adds its own name to the event as ext_key1, and the event keeps it. A second
// request with the same event would add that key again, so it throws DuplicateKey before anything
// is sent. Numbers travel as strings, here "4".
TEST_F(AdPlacement, AnEventServesOneRequest) {
    sdk::RewardAd ad("chest", 3);
    sdk::AdEvent event;
    event.Put("level", 4).Put2("boss");
    WatchBridge();
    ad.PreShow(&event);
    EXPECT_EQ(
        Calls("[Do]--ad_adPageShow"),
        (std::vector<std::string>{
            R"([Do]--ad_adPageShow--3--False--{"level":"4","ext_key2":"boss","ext_key1":"chest"})"}));
    EXPECT_THROW(ad.ShowRewardAd(nullptr, nullptr, &event), sdk::ParamMap::DuplicateKey);
    EXPECT_TRUE(Calls("[Is]").empty()) << "a reused event sends nothing";
}

}  // namespace
