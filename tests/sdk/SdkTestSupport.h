#pragma once
// Shared set-up of the SDK tests: a real settings store in a temporary folder,
// the log captured, and the manager's call lines (the wire of the bridge) read back.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ClassState.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "sdk/SdkTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace sdktest {

class SdkFixture : public testing::Test {
  protected:
    void SetUp() override {
        platform::Paths::SetDataDir(dir.path());
        ASSERT_TRUE(platform::PlayerPrefs::Open(dir.path() / "settings.db"));
    }
    void TearDown() override {
        platform::ClassState::ResetAll();
        platform::Paths::SetDataDir({});
    }
    // The next start of the game: class state gone, the store read again from its file.
    void NextRun() {
        platform::PlayerPrefs::Close();
        platform::ClassState::ResetAll();
        ASSERT_TRUE(platform::PlayerPrefs::Open(dir.path() / "settings.db"));
    }
    // Turns on the SDK log, so every bridge call writes its line.
    void WatchBridge() {
        sdk::SdkTest::NeedLog = true;
        log.Clear();
    }
    // Manager lines of one call kind, e.g. "[Do]--ad_bannerVisible", without the prefix.
    std::vector<std::string> Calls(std::string_view head) const {
        std::vector<std::string> out;
        const std::string prefix = "UBridge:" + std::string(head);
        for (const auto& line : log.Lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(8));
        return out;
    }

    testsupport::TempDir dir;
    testsupport::LogCapture log;
};

}  // namespace sdktest
