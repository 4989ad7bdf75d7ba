/*
 * Checks that the Sdk functions are thin calls into Mgr with fixed keys, by comparing the line Mgr
 * logs for each call. The table test covers single operations, and the last two tests cover
 * OnGameInit with the log off and on. WatchBridge has to come before the call whose lines are
 * wanted.
 */
#include "sdk/Sdk.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/Mgr.h"
#include "sdk/SdkAction.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using sdk::Sdk;

struct NamedCall {
    const char* name;
    std::function<void()> call;
    const char* line;  // the manager's line for it
};

class SdkFacade : public sdktest::SdkFixture {};

TEST_F(SdkFacade, NamedOperationsAreFixedBridgeCalls) {
    // operation, call, bridge line
    const NamedCall calls[] = {
        {"GetStringConfig", [] { Sdk::GetStringConfig("x"); },
         "[GetString]--config_stringValue--0--x=>"},
        {"GetBoolConfig", [] { Sdk::GetBoolConfig("x"); },
         "[Is]--config_booleanValue--0--x=>False"},
        {"GetIntConfig", [] { Sdk::GetIntConfig("x"); }, "[GetInt]--config_intValue--0--x=>-1"},
        {"GetDoubleConfig", [] { Sdk::GetDoubleConfig("x"); },
         "[GetDouble]--config_doubleValue--0--x=>-1"},
        {"HasAmazon", [] { Sdk::HasAmazon(); },
         "[Is]--isInstalled--0--com.amazon.mShop.android.shopping=>False"},
        {"LaunchApp", [] { Sdk::LaunchApp("pkg"); }, "[Jump]--launchApp--pkg--0=>True"},
        {"Jump2SendEmail", [] { Sdk::Jump2SendEmail("a@b.c"); },
         "[Jump]--sendEmail--a@b.c--0=>True"},
        {"Jump2GpMark", [] { Sdk::Jump2GpMark(); }, "[Jump]--market----0=>True"},
        {"Jump2Amazon", [] { Sdk::Jump2Amazon(); }, "[Jump]--amazon----0=>True"},
        {"CopyTextToClipboard", [] { Sdk::CopyTextToClipboard("t"); },
         "[Set]--copyTextToClipboard--0--False--t--null"},
        {"GetNetCountryCode", [] { Sdk::GetNetCountryCode(); },
         "[GetString]--ab_ntpCountryCode--0--=>US"},
        {"GetNotchScreen", [] { Sdk::GetNotchScreen(); }, "[GetInt]--notchScreen--0--=>-1"},
        {"GetVersionCode", [] { Sdk::GetVersionCode(); }, "[GetInt]--versionCode--0--=>-1"},
        {"IsNetworkOk", [] { Sdk::IsNetworkOk(); }, "[Is]--networkOk--0--=>True"},
        {"IsUpdateUser", [] { Sdk::IsUpdateUser(); }, "[Is]--updateUser--0--=>False"},
        {"GetMediaSourceAdSet", [] { Sdk::GetMediaSourceAdSet(); },
         "[GetString]--mediaSourceAdSet--0--=>"},
        {"OnGameEnter", [] { Sdk::OnGameEnter(); }, "[On]--gameEnter--0--"},
        {"GetObject", [] { Sdk::GetObject("k", 2, "s"); }, "[GetObject]--k--2--s=>null"},
        {"GetFloat", [] { Sdk::GetFloat("k", 0, ""); }, "[GetFloat]--k--0--=>-1"},
    };
    for (const auto& c : calls) {
        // Called again for each row, so that lines from earlier rows do not count.
        WatchBridge();
        c.call();
        // The "[" prefix matches every kind of bridge call, so equality with one line also proves
        // that the operation makes just one. Parts are joined by "--", so an empty string leaves
        // four dashes, as in "[Jump]--market----0".
        EXPECT_EQ(Calls("["), (std::vector<std::string>{c.line})) << c.name;
    }
}

TEST_F(SdkFacade, GameInitStartsTheLayerQuietly) {
    Sdk::OnGameInit();
    // The A/B layer registered its callback with the new bridge.
    EXPECT_EQ(sdk::Mgr::GetBridge().Actions().Snapshot<sdk::OnAction>().size(), 1u);
    // The switches are off: only the forced line about the missing native description.
    std::vector<std::string> lines = log.Lines();
    // The whole log is compared, so one extra line from start-up fails the test.
    EXPECT_EQ(lines, (std::vector<std::string>{"UBridge:clazz: "}));
}

TEST_F(SdkFacade, GameInitWithTheLogOnTellsTheBridgeAndTheNativeSide) {
    WatchBridge();
    Sdk::OnGameInit();
    EXPECT_TRUE(log.Contains("UBridge:FixedAndroidProxy--Version:SDK_18.1.0"));
    // The lower-case flags are the bridge's own JSON, and the True and False after it are added on
    // the calling side. NeedLog is True because WatchBridge turned logging on, although the bridge
    // reports log as false.
    EXPECT_TRUE(
        log.Contains("UBridge:testConfig--{\"log\":false,\"testmode\":false,\"adtest\":false}"
                     "NeedLog=TrueTestMode=False"));
    auto on = Calls("[On]");
    // Stops the test here if nothing was logged, because back() on an empty vector is undefined.
    ASSERT_FALSE(on.empty());
    // Other On calls may come earlier, but GameInit must be the last.
    EXPECT_EQ(on.back(), "[On]--GameInit--0--");
}

}  // namespace
