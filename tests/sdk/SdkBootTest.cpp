/*
 * Checks that starting the player manager after ConnectToBoot brings the SDK's log switch,
 * empty-package flag and network time into the core classes. The test switches and the clock must
 * be set before CheckInit, which triggers the start.
 */
#include <gtest/gtest.h>

#include "core/SDateManager.h"
#include "core/SManager.h"
#include "core/SPlayer.h"
#include "core/Util.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "sdk/SdkBoot.h"
#include "sdk/SdkTest.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

class SdkBoot : public sdktest::SdkFixture {};

TEST_F(SdkBoot, TheBootStartsTheSdkAndTakesItsLogSwitchAndNetworkTime) {
    constexpr int64_t kDevice = 1'700'000'000;
    platform::Application::SetClock([] { return kDevice * 1000 + 250; });
    sdk::SdkTest::TestMode = true;  // turns the framework log on
    // Starts from false, so that a true afterwards can only come from the boot.
    core::Util::IsLog = false;
    sdk::ConnectToBoot();
    core::SManager<core::SPlayer>::instance()->CheckInit();
    EXPECT_TRUE(core::Util::IsLog);
    EXPECT_FALSE(core::SPlayer::IsEmptyPackage) << "the built-in bridge is not the empty one";
    // The built-in bridge's network time is the device clock, in whole seconds.
    for (int i = 0; i < 61; ++i) platform::Engine::Step(1 / 60.f);
    EXPECT_EQ(core::SDateManager::instance().curTime(), kDevice);
    platform::Application::SetClock(nullptr);
}

TEST_F(SdkBoot, WithoutTestSwitchesTheFrameworkLogGoesOff) {
    sdk::ConnectToBoot();
    core::SManager<core::SPlayer>::instance()->CheckInit();
    EXPECT_FALSE(core::Util::IsLog);
}

}  // namespace
