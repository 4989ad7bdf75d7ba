/*
 * Exercises the bridge that Mgr creates on first use, mostly through the static Mgr and Sdk calls,
 * and compares its answers with fixed values. The callback tests register Recorder callbacks,
 * trigger an ad key and read back what was recorded. The document tests parse the JSON text behind
 * the header and util_getConfigJson keys. The last two tests build other presets with
 * PresetProxy::Create and call them directly, so Mgr's own bridge plays no part there. Clock, game
 * config and test table are shared static state, which a test must set before it makes the call
 * that depends on it.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "platform/engine/Application.h"
#include "sdk/FixedAndroidProxy.h"
#include "sdk/Mgr.h"
#include "sdk/PresetProxy.h"
#include "sdk/Sdk.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using sdk::Mgr;
using sdk::OnAction;

// Every OnAction call a callback received, as "name:key:intValue".
struct Recorder {
    std::vector<std::string> calls;
    OnAction Named(std::string name) {
        // The callback keeps a pointer to this Recorder, so the Recorder must stay at the same
        // address for as long as the callback can fire. The string argument is glued on after the
        // number: 3 with an empty string gives "A:ad_onAdShow:3", and a non-empty one would break
        // the comparison.
        return OnAction([this, name](const std::string& key, int intValue, const std::string& s) {
            calls.push_back(name + ":" + key + ":" + std::to_string(intValue) + s);
        });
    }
};

class BuiltInBridge : public sdktest::SdkFixture {};

TEST_F(BuiltInBridge, FirstCallCreatesOneFixedBridge) {
    // This has to be the first line, because GetBridge creates the bridge as a side effect and
    // HasBridge would then be true.
    EXPECT_FALSE(Mgr::HasBridge());
    sdk::IBridge& first = Mgr::GetBridge();
    EXPECT_EQ(first.TypeName(), "FixedAndroidProxy");
    // Comparing addresses proves that the second call returns the same object; a fresh bridge
    // would have lost its callbacks and ad counters.
    EXPECT_EQ(&Mgr::GetBridge(), &first);
    EXPECT_FALSE(sdk::Sdk::IsEmptyPackage());
}

TEST_F(BuiltInBridge, RewardedAdCallsEachCallbackFiveTimesInOrder) {
    Recorder r;
    sdk::Sdk::addAction(r.Named("A"));
    sdk::Sdk::addAction(r.Named("B"));
    EXPECT_TRUE(Mgr::Is("ad_showRewardAd", 3, "{}"));
    const std::vector<std::string> keys = {"ad_onAdShow", "ad_onAdVideoStarted",
                                           "ad_onAdVideoComplete", "ad_onAdRewardVerify",
                                           "ad_onAdClosed"};
    std::vector<std::string> expected;
    // The callback is the outer loop: A receives all five keys before B receives its first. The 3
    // is the number passed to Is, handed on unchanged.
    for (const char* who : {"A", "B"})
        for (const auto& k : keys) expected.push_back(std::string(who) + ":" + k + ":3");
    EXPECT_EQ(r.calls, expected);
    // The counter goes up once per shown ad, not once per callback, so five keys to two listeners
    // still give 1.
    EXPECT_EQ(Mgr::GetInt("ad_rewardAdTimes", 0, ""), 1);
    EXPECT_EQ(Mgr::GetInt("ad_fullAdTimes", 0, ""), 0);
}

TEST_F(BuiltInBridge, AdCountersAndShortShows) {
    Recorder r;
    sdk::Sdk::addAction(r.Named("A"));
    EXPECT_TRUE(Mgr::Is("ad_showOrLoadAd", 2, ""));
    EXPECT_TRUE(Mgr::Is("ad_showOrLoadAd", 2, ""));
    EXPECT_TRUE(Mgr::Is("ad_showOpenAd", 4, ""));
    Mgr::Do("ad_load2ShowReward", 5, false, "{}");
    // Only the two ad_showOrLoadAd calls count as full ads. The open ad is left out, and
    // ad_load2ShowReward raises the reward counter instead.
    EXPECT_EQ(Mgr::GetInt("ad_fullAdTimes", 0, ""), 2);
    EXPECT_EQ(Mgr::GetInt("ad_rewardAdTimes", 0, ""), 1);
    // Full and open ads report only show and closed, two calls each, while the rewarded ad reports
    // all five, also when started through Do: 2 + 2 + 2 + 5 = 11.
    EXPECT_EQ(r.calls.size(), 2u + 2u + 2u + 5u);
    // The first two shows fill entries 0 to 3, so the open ad's pair is at 4 and 5.
    EXPECT_EQ(r.calls[4], "A:ad_onAdShow:4");
    EXPECT_EQ(r.calls[5], "A:ad_onAdClosed:4");
}

TEST_F(BuiltInBridge, RemovedCallbackIsNotCalled) {
    Recorder r;
    // Kept in a variable so that both add calls and the remove call are given the same callback.
    OnAction a = r.Named("A");
    sdk::Sdk::addAction(a);
    sdk::Sdk::addAction(a);
    sdk::Sdk::removeAction(a);  // the first of the two
    Mgr::Is("ad_showAd", 1, "");
    // One registration is left, and it gets show and closed. Four calls would mean nothing was
    // removed, none that both were.
    EXPECT_EQ(r.calls.size(), 2u);
}

TEST_F(BuiltInBridge, ServerTimeIsTheDeviceClock) {
    platform::Application::SetClock([] { return int64_t{1700000000123}; });
    EXPECT_EQ(Mgr::GetLong("ab_ntpTime", 0, ""), 1700000000123);
    // Passing nullptr drops the fixed clock, so the rest of the test compares against a clock that
    // moves.
    platform::Application::SetClock(nullptr);
    auto now = platform::Application::UnixMillis();
    // The two readings are taken one after the other, hence the 50 ms tolerance. Millisecond times
    // of this size fit a double exactly, so the casts lose nothing.
    EXPECT_NEAR(static_cast<double>(Mgr::GetLong("ab_ntpTime", 0, "")), static_cast<double>(now),
                50.0);
}

// One table row: a bridge call whose answer is already turned into text, so that strings, numbers
// and flags can share a table.
struct Answer {
    std::function<std::string()> call;
    const char* expected;
};

TEST_F(BuiltInBridge, AnswersEveryKey) {
    // The three helpers bring each call to the same type: s passes text through, b writes "true"
    // or "false", and i writes a decimal number, with long long wide enough for both GetInt and
    // GetLong.
    auto s = [](std::function<std::string()> f) { return f; };
    auto b = [](std::function<bool()> f) {
        return [f] { return std::string(f() ? "true" : "false"); };
    };
    auto i = [](std::function<long long()> f) { return [f] { return std::to_string(f()); }; };
    // call, answer
    const Answer answers[] = {
        {s([] { return Mgr::GetString("noSuchKey", 0, ""); }), ""},
        {i([] { return Mgr::GetInt("noSuchKey", 0, ""); }), "-1"},
        {i([] { return Mgr::GetLong("noSuchKey", 0, ""); }), "-1"},
        {b([] { return Mgr::Is("noSuchKey", 0, ""); }), "false"},
        {b([] { return Mgr::GetFloat("noSuchKey", 0, "") == -1.0f; }), "true"},
        {b([] { return Mgr::GetDouble("config_doubleValue", 0, "x") == -1.0; }), "true"},
        {b([] { return std::holds_alternative<std::monostate>(Mgr::GetObject("k", 0, "")); }),
         "true"},
        {s([] { return Mgr::GetString("sysLanguageCode", 0, ""); }), "en"},
        {s([] { return Mgr::GetString("sysCountryCode", 0, ""); }), "US"},
        {s([] { return Mgr::GetString("ab_ntpCountryCode", 0, ""); }), "US"},
        {s([] { return Mgr::GetString("gaId", 0, ""); }), ""},
        {s([] { return Mgr::GetString("appName", 0, ""); }), "Corvath"},
        {i([] { return Mgr::GetInt("notchScreen", 0, ""); }), "-1"},
        {b([] { return Mgr::Is("updateUser", 0, ""); }), "false"},
        {b([] { return Mgr::Is("networkOk", 0, ""); }), "true"},
        {b([] { return Mgr::Is("sdkReady", 0, ""); }), "true"},
        {b([] { return Mgr::Is("ad_hadCache", 7, ""); }), "true"},
        {b([] { return Mgr::Is("ab_hasInitNtpTime", 0, ""); }), "true"},
        {b([] { return Mgr::Is("allowGameFun", 0, ""); }), "true"},
        {b([] { return Mgr::Is("ab_booleanValue", 0, "fun_rate_switch"); }), "true"},
        {b([] { return Mgr::Is("ab_booleanValue", 0, "lucky_gold_switch"); }), "false"},
        {i([] { return Mgr::GetInt("ab_intValue", 0, "audit_mode_switch"); }), "2"},
        {i([] { return Mgr::GetInt("ab_intValue", 0, "absent"); }), "-1"},
        {s([] { return Mgr::GetString("ab_stringValue", 0, "lucky_gift_switch"); }), "1"},
        {s([] { return Mgr::GetString("ab_stringValue", 0, "absent"); }), ""},
        {b([] { return Mgr::GetFloat("ab_floatValue", 0, "game_gold_switch") == 1.0f; }), "true"},
        {b([] { return Mgr::Jump("market", "", 0); }), "true"},
    };
    // An unknown key answers by the type of the call: an empty string, -1, false or an empty
    // variant. Float and double rows compare inside their lambda, because to_string would write -1
    // as "-1.000000". The row number is printed since a failing lambda cannot be told from the
    // others.
    for (size_t k = 0; k < std::size(answers); ++k)
        EXPECT_EQ(answers[k].call(), answers[k].expected) << "row " << k;
}

// The number 1 under one of four keys is enough to allow it. A 2 does not count, and neither does
// the string "1", so the type of the value matters as well.
TEST_F(BuiltInBridge, AllowGameFunFollowsTheTestTable) {
    // test table, allowGameFun
    const std::pair<const char*, bool> cases[] = {
        {R"({"lucky_gold_switch": 1})", true},
        {R"({"game_gold_switch": 1})", true},
        {R"({"value_state": 1})", true},
        {R"({"zs_k": 1})", true},
        {R"({"lucky_gold_switch": 2})", false},
        {R"({"zs_k": "1"})", false},
        {"{}", false},
    };
    for (auto [table, allowed] : cases) {
        // The new table has to replace the old one completely: if the tables were merged, the 1
        // values of the first four rows would still allow the later ones.
        sdk::FixedAndroidProxy::SetTestJson(ordered_json::parse(table));
        EXPECT_EQ(Mgr::Is("allowGameFun", 0, ""), allowed) << table;
    }
}

TEST_F(BuiltInBridge, HeaderDocumentKeepsItsKeyOrderAndProductId) {
    // ordered_json keeps the keys as they stand in the text; plain json would sort them by name
    // and hide a change of order.
    auto header = ordered_json::parse(sdk::Sdk::GetHeader());
    std::vector<std::string> keys;
    for (auto it = header.begin(); it != header.end(); ++it) keys.push_back(it.key());
    const std::vector<std::string> expected = {"version_code",
                                               "media_source",
                                               "dpi",
                                               "imsi",
                                               "screen_height",
                                               "country",
                                               "adset",
                                               "is_upgrade_user",
                                               "imei",
                                               "google_aid",
                                               "uuid",
                                               "os",
                                               "version_name",
                                               "package_name",
                                               "screen_width",
                                               "android_id",
                                               "os_language",
                                               "product_id",
                                               "stats_sdk_version",
                                               "net",
                                               "idfv",
                                               "adgroup",
                                               "os_version",
                                               "phone_model",
                                               "install_days",
                                               "ab_test",
                                               "campaign"};
    EXPECT_EQ(keys, expected);
    // This is the id outside test mode; with IDTestMode set, the same field is 498.
    EXPECT_EQ(header["product_id"], 21025);
    EXPECT_EQ(header["android_id"], header["uuid"]);
    // Only the length is checked, not the value. The get call also throws if the field is not a
    // string.
    EXPECT_EQ(header["google_aid"].get<std::string>().size(), 36u);
    EXPECT_EQ(header["version_code"], 13);
    EXPECT_EQ(header["phone_model"], "iPad Air 2");
}

TEST_F(BuiltInBridge, DocumentsFollowTheTestEnvironment) {
    // This is a copy, so setting the flag changes nothing until SetInstance puts the whole config
    // in place. That must happen before the documents are requested.
    core::GameConfig config = core::GameConfig::instance();
    config.IDTestMode = true;
    core::GameConfig::SetInstance(config);
    auto header = json::parse(sdk::Sdk::GetHeader());
    auto doc = json::parse(Mgr::GetString("util_getConfigJson", 0, ""));
    EXPECT_EQ(header["product_id"], 498);
    EXPECT_EQ(doc["productId"], 498);
    // In test mode the release id is the test id too, not the normal product id.
    EXPECT_EQ(doc["releaseProductId"], 498);
    EXPECT_EQ(doc["h5_tss_url"], "https://" + config.testh5TssUrl);
    EXPECT_EQ(doc["privacy_url"], config.privacyUrl);
    EXPECT_EQ(doc["trems_url"], config.termUrl);
    EXPECT_EQ(doc["h5_pay_channel"], "PP");
    EXPECT_EQ(doc["h5_currency"], "");
    // These three fields are pinned by length alone, which also requires them to be strings.
    EXPECT_EQ(doc["from_sdk"]["adjust_app_token"].get<std::string>().size(), 12u);
    EXPECT_EQ(doc["nat_3_reward"].get<std::string>().size(), 32u);
    EXPECT_EQ(doc["bugly_id"].get<std::string>().size(), 10u);
}

TEST_F(BuiltInBridge, PageJumpsOpenTheConfiguredAddresses) {
    const auto& config = core::GameConfig::instance();
    EXPECT_TRUE(sdk::Sdk::Jump2PrivacyCenter(""));
    sdk::Sdk::Jump2TermsUse("");
    sdk::Sdk::Jump2Feedback("someone@example.com");
    // Three jumps leave two addresses, in call order: the feedback jump opens no URL here.
    EXPECT_EQ(platform::Application::OpenedUrls(),
              (std::vector<std::string>{config.privacyUrl, config.termUrl}));
}

TEST_F(BuiltInBridge, NativeLogForwardingWritesNoManagerLine) {
    // Turns on the lines that Mgr writes for its calls; Calls then picks out those with the given
    // tag.
    WatchBridge();
    Mgr::Set("PrintLog", 0, false, "hello", {});
    EXPECT_TRUE(Calls("[Set]").empty());
    // A second key on the same path shows that the empty result above comes from PrintLog itself
    // and not from logging being off. In the line the flag is written as False and the empty
    // object as null.
    Mgr::Set("copyTextToClipboard", 0, false, "hello", {});
    EXPECT_EQ(Calls("[Set]"),
              (std::vector<std::string>{"[Set]--copyTextToClipboard--0--False--hello--null"}));
}

TEST_F(BuiltInBridge, EmptyBridgeHasNothingButStillCallsBack) {
    auto empty = sdk::PresetProxy::Create(sdk::PresetProxy::Preset::EmptyProxy);
    Recorder r;
    empty->addAction(r.Named("A"));
    // The answer is false, yet both callbacks fire and the full-ad counter goes up, so code that
    // waits for ad_onAdClosed still goes on.
    EXPECT_FALSE(empty->Is("ad_showOrLoadAd", 1, ""));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A:ad_onAdShow:1", "A:ad_onAdClosed:1"}));
    EXPECT_EQ(empty->GetInt("ad_fullAdTimes", 0, ""), 1);
    EXPECT_FALSE(empty->Is("allowGameFun", 0, ""));
    // The built-in bridge answers true for this same key; the empty one has no table entry for it.
    EXPECT_FALSE(empty->Is("ab_booleanValue", 0, "fun_rate_switch"));
    EXPECT_EQ(empty->GetString("header", 0, ""), "");
    EXPECT_EQ(empty->GetString("util_getConfigJson", 0, ""), "");
    EXPECT_EQ(empty->GetString("host", 0, ""), "");
    EXPECT_FALSE(empty->GetString("appName", 0, "").empty());
    // True here does not mean a page was opened, as the empty URL list shows.
    EXPECT_TRUE(empty->Jump("privacyCenter", "", 0));
    EXPECT_TRUE(platform::Application::OpenedUrls().empty());
}

TEST_F(BuiltInBridge, DefaultBridgeAnswersWithLiteralDocuments) {
    auto def = sdk::PresetProxy::Create(sdk::PresetProxy::Preset::DefaultProxy);
    // The two documents carry different product ids, 21001 in the header and 2559 in the config,
    // unlike the built-in bridge in test mode, where both are 498.
    EXPECT_EQ(json::parse(def->GetString("header", 0, ""))["product_id"], 21001);
    auto doc = json::parse(def->GetString("util_getConfigJson", 0, ""));
    EXPECT_EQ(doc["productId"], 2559);
    EXPECT_EQ(doc["releaseProductId"], 2559);
    // Compared as raw text, so key order and spacing count as well as the values.
    EXPECT_EQ(def->GetString("testConfig", 0, ""), R"({"log":true,"testmode":true,"adtest":true})");
    EXPECT_TRUE(def->Is("allowGameFun", 0, ""));
    // The same Terms jump that opens a URL on the built-in bridge only reports success on this
    // one.
    EXPECT_TRUE(def->Jump("termsUse", "", 0));
    EXPECT_TRUE(platform::Application::OpenedUrls().empty());
}

}  // namespace
