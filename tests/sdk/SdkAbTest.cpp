/*
 * Checks SdkAb, which reads A/B values through the bridge with a fallback from the caller and
 * turns bridge callbacks into listener calls. The tests mostly pass callback keys straight to
 * SdkAb::OnAction, then call MainThreadQueue::Update, since the handling waits for that frame.
 * FixedAndroidProxy::SetTestJson changes the values the bridge answers with.
 */
#include "sdk/SdkAb.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/FixedAndroidProxy.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/Mgr.h"
#include "tests/support/LogCapture.h"

namespace {

using sdk::Action;
using sdk::MainThreadQueue;
using sdk::SdkAb;

TEST(SdkAb, InitRegistersOnce) {
    SdkAb::Init();
    SdkAb::Init();
    // A second registration would make every bridge callback be handled twice.
    EXPECT_EQ(sdk::Mgr::GetBridge().Actions().Snapshot<sdk::OnAction>().size(), 1u);
}

TEST(SdkAb, BuiltInTableAndDefaults) {
    SdkAb::Init();
    EXPECT_EQ(SdkAb::GetAbIntValue("lucky_gift_switch", 7), 1);
    EXPECT_EQ(SdkAb::GetAbIntValue("absent", 7), 7);
    EXPECT_EQ(SdkAb::GetAbStringValue("absent", "dflt"), "dflt");
    // The table value is found, so the default is ignored, and it comes back as text.
    EXPECT_EQ(SdkAb::GetAbStringValue("audit_mode_switch", "dflt"), "2");
    EXPECT_EQ(SdkAb::GetAbFloatValue("absent", 0.5f), 0.5f);
    EXPECT_EQ(SdkAb::GetAbFloatValue("game_gold_switch", 0.5f), 1.0f);
    EXPECT_FALSE(SdkAb::GetAbBooleanValue("absent"));
    EXPECT_TRUE(SdkAb::IsRateOpen());
    EXPECT_TRUE(SdkAb::AllowGameFun());
    EXPECT_TRUE(SdkAb::HadInitNtpTime());
}

TEST(SdkAb, MinusOneCannotBeToldFromAbsent) {
    // The bridge answers -1 or an empty string for a missing key, and SdkAb takes that as absent.
    // A stored -1 therefore yields the caller's 7.
    sdk::FixedAndroidProxy::SetTestJson({{"k", -1}, {"f", -1.0}, {"s", ""}});
    EXPECT_EQ(SdkAb::GetAbIntValue("k", 7), 7);
    EXPECT_EQ(SdkAb::GetAbFloatValue("f", 0.5f), 0.5f);
    EXPECT_EQ(SdkAb::GetAbStringValue("s", "d"), "d");
}

struct DispatchCase {
    const char* key;
    int abCalls;
    int ntpCalls;
};

// callback key, A/B listener calls, server-time listener calls
const DispatchCase kDispatch[] = {
    {"ab_onSuccess", 1, 0}, {"AB_ONSUCCESS", 1, 0}, {"ab_onCurrentServerTime", 0, 1},
    {"ab_onFailed", 0, 0},  {"ad_onAdShow", 0, 0},
};

class SdkAbDispatch : public testing::TestWithParam<DispatchCase> {};

// Keys match regardless of case, so AB_ONSUCCESS reaches the A/B listeners too. A failed request
// and an ad key reach neither list.
TEST_P(SdkAbDispatch, RunsOnTheNextFrame) {
    int ab = 0, ntp = 0;
    SdkAb::AddAbListener(Action([&] { ++ab; }));
    SdkAb::AddNtpListener(Action([&] { ++ntp; }));
    SdkAb::OnAction(GetParam().key, 0, "");
    EXPECT_EQ(ab + ntp, 0) << "handled inside the callback";
    MainThreadQueue::Update();
    EXPECT_EQ(ab, GetParam().abCalls);
    EXPECT_EQ(ntp, GetParam().ntpCalls);
}

INSTANTIATE_TEST_SUITE_P(Keys, SdkAbDispatch, testing::ValuesIn(kDispatch));

TEST(SdkAb, ArrivingValuesRefreshAllowGameFun) {
    SdkAb::Init();
    EXPECT_TRUE(SdkAb::AllowGameFun());
    // Emptying the table does not change the answer by itself: AllowGameFun returns a kept value,
    // which is read again when ab_onSuccess is handled.
    sdk::FixedAndroidProxy::SetTestJson(nlohmann::ordered_json::object());
    SdkAb::OnAction("ab_onFailed", 0, "");
    MainThreadQueue::Update();
    EXPECT_TRUE(SdkAb::AllowGameFun()) << "a failed request changes nothing";
    SdkAb::OnAction("ab_onSuccess", 0, "");
    MainThreadQueue::Update();
    EXPECT_FALSE(SdkAb::AllowGameFun());
}

// Listeners run in the order they were added, and an exception ends the round, so the third is
// skipped. The error is logged and does not escape Update.
TEST(SdkAb, AFailingListenerEndsTheNotification) {
    testsupport::LogCapture log;
    std::vector<std::string> calls;
    SdkAb::AddAbListener(Action([&] { calls.push_back("first"); }));
    SdkAb::AddAbListener(Action([&] {
        calls.push_back("second");
        throw std::runtime_error("listener broke");
    }));
    SdkAb::AddAbListener(Action([&] { calls.push_back("third"); }));
    SdkAb::OnAction("ab_onSuccess", 0, "");
    MainThreadQueue::Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(log.ContainsError("listener broke"));
}

TEST(SdkAb, RemoveTakesTheFirstEqualListener) {
    int calls = 0;
    Action a([&] { ++calls; });
    SdkAb::AddNtpListener(a);
    SdkAb::AddNtpListener(a);
    SdkAb::RemoveNtpListener(a);
    SdkAb::RemoveNtpListener(Action([] {}));  // never added: nothing
    SdkAb::OnAction("ab_onCurrentServerTime", 0, "");
    MainThreadQueue::Update();
    // Two equal entries minus one removed leaves a single call; removing a listener that was not
    // added must leave the list as it is.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SdkAb::HadInitNtpTime());
}

}  // namespace
