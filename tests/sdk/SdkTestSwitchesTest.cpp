/*
 * Checks how SdkTest reads typed values from the JSON text in testConfig, and how Init and the
 * setters drive its static switches. The read tests assign testConfig directly, while Init fills
 * it from the bridge and passes the log state to the registered receiver. Output is observed
 * through a LogCapture.
 */
#include "sdk/SdkTest.h"

#include <gtest/gtest.h>

#include "sdk/Mgr.h"
#include "sdk/Sdk.h"
#include "sdk/SdkLog.h"
#include "tests/support/LogCapture.h"

namespace {

using sdk::SdkTest;

struct ReadCase {
    const char* config;
    const char* key;
    bool expected;
};

// test configuration, key, GetTest(key, false)
const ReadCase kBoolReads[] = {
    {R"({"log": false, "testmode": false, "adtest": false})", "log", false},
    {R"({"TestMode": true})", "TestMode", true},
    {R"({"TestMode": true})", "testmode", false},  // keys are case-sensitive
    {R"({"tavrolog": true})", "tavrolog", true},
    {R"({"log": "yes"})", "log", false},  // wrong type: the default
    {R"({"log": 1})", "log", false},
    {R"([true])", "log", false},  // not an object
    {"not json", "log", false},
    {"", "log", false},
    {R"({"log": true})", "", false},  // no key
};

class TestSwitchRead : public testing::TestWithParam<ReadCase> {};

TEST_P(TestSwitchRead, FallsBackToTheDefault) {
    SdkTest::testConfig = GetParam().config;
    // The default is false, so a true result can only have come from the configuration text.
    EXPECT_EQ(SdkTest::GetTest(GetParam().key, false), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Configs, TestSwitchRead, testing::ValuesIn(kBoolReads));

TEST(SdkTest, ReadsOtherTypes) {
    SdkTest::testConfig = R"({"n": 5, "s": "x", "d": 2.5, "big": 9999999999})";
    EXPECT_EQ(SdkTest::GetTest("n", 0), 5);
    // 9999999999 is above 2147483647, the largest 32-bit int, so the int read gives the default 0
    // and not a truncated number.
    EXPECT_EQ(SdkTest::GetTest("big", 0), 0);  // does not fit an int
    EXPECT_EQ(SdkTest::GetTest("big", int64_t{0}), 9999999999);
    EXPECT_EQ(SdkTest::GetTest("s", "none"), "x");
    // The type of the default decides the type asked for; the number 5 is not turned into text.
    EXPECT_EQ(SdkTest::GetTest("n", "none"), "none");
    EXPECT_DOUBLE_EQ(SdkTest::GetTest("d", 0.0), 2.5);
}

TEST(SdkTest, BuiltInBridgeLeavesEverySwitchOff) {
    // Starts as true so that false after Init proves the receiver was called.
    bool frameworkLog = true;
    SdkTest::SetLogSwitchReceiver([&](bool on) { frameworkLog = on; });
    testsupport::LogCapture log;
    SdkTest::Init();
    EXPECT_EQ(SdkTest::testConfig, R"({"log":false,"testmode":false,"adtest":false})");
    EXPECT_FALSE(SdkTest::NeedLog);
    EXPECT_FALSE(SdkTest::TestMode);
    EXPECT_FALSE(frameworkLog);
    sdk::SdkLog::Log("quiet");
    EXPECT_FALSE(log.Contains("quiet"));
    sdk::SdkLog::LogWarning(true, "loud");
    EXPECT_TRUE(log.ContainsError("UBridge:loud"));
}

TEST(SdkTest, SwitchesAlreadyOnStayOn) {
    SdkTest::TestMode = true;
    bool frameworkLog = false;
    SdkTest::SetLogSwitchReceiver([&](bool on) { frameworkLog = on; });
    SdkTest::Init();
    EXPECT_TRUE(SdkTest::TestMode);
    EXPECT_TRUE(frameworkLog);
}

TEST(SdkTest, SettersTellTheNativeSide) {
    testsupport::LogCapture log;
    // This has to come first: it turns the log on, and without it the bridge line checked below
    // would not be written.
    SdkTest::SetTavroLog(true);
    EXPECT_TRUE(SdkTest::IsNeedLog());
    SdkTest::SetTestMode(true);
    EXPECT_TRUE(SdkTest::TestMode);
    EXPECT_TRUE(log.Contains("UBridge:[Set]--testMode--0--True----null"));
}

}  // namespace
