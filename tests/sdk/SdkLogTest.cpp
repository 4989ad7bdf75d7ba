/*
 * Checks when the SDK log writes and how it joins mixed values into one line. The tests turn on
 * the static NeedLog switch and read the output back through a LogCapture. In the first test the
 * order matters: silence has to be checked before the switch goes on.
 */
#include "sdk/SdkLog.h"

#include <gtest/gtest.h>

#include "sdk/Sdk.h"
#include "sdk/SdkTest.h"
#include "tests/support/LogCapture.h"

namespace {

using sdk::SdkLog;
using sdk::SdkTest;

TEST(SdkLog, WritesOnlyWhenSwitchedOnOrForced) {
    testsupport::LogCapture log;
    SdkLog::Log("plain");
    SdkLog::LogWarning("warn");
    SdkLog::LogError("error");
    sdk::Sdk::Log(true);  // a message, not the force flag
    EXPECT_TRUE(log.Lines().empty());

    SdkLog::Log(true, "forced");
    SdkLog::LogWarning(true, "forced warning");
    EXPECT_TRUE(log.Contains("UBridge:forced"));
    EXPECT_TRUE(log.ContainsError("UBridge:forced warning"));

    SdkTest::NeedLog = true;
    SdkLog::Log("plain");
    sdk::Sdk::Log(true);
    EXPECT_TRUE(log.Contains("UBridge:plain"));
    EXPECT_TRUE(log.Contains("UBridge:True"));
}

TEST(SdkLog, JoinsPiecesAfterTheTag) {
    const sdk::SdkObject none;
    // Nothing is put between the pieces, so dashes and arrows are arguments like the rest.
    EXPECT_EQ(SdkLog::makeMsg("[Is]--", "k", "--", 3, "=>", true), "UBridge:[Is]--k--3=>True");
    EXPECT_EQ(SdkLog::makeMsg(-1.0f, ",", -1.0, ",", false, ",", none, ",", int64_t{-1}),
              "UBridge:-1,-1,False,null,-1");
    EXPECT_EQ(SdkLog::makeMsg(sdk::SdkObject{std::string("text")}, sdk::SdkObject{int32_t{7}}),
              "UBridge:text7");
}

TEST(SdkLog, EveryFacadeLineCarriesTheTag) {
    testsupport::LogCapture log;
    SdkTest::NeedLog = true;
    sdk::Sdk::OnGameInit();
    sdk::Sdk::GetHeader();
    sdk::Sdk::Set("PrintLog", 0, false, "native line", {});
    ASSERT_FALSE(log.Lines().empty());
    // A match at position 0 means the line starts with the tag, not merely contains it.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.rfind("UBridge:", 0), 0u) << line;
}

}  // namespace
