/*
 * Gives each account test its own data directory, settings and configuration, then drives the
 * engine by hand until the client has its answer. SetUp sets the data directory first because the
 * settings path is derived from it, and then points the client at the test service's CA file and
 * host. StepUntil and Run advance the same 1/60 s frames, but StepUntil is bounded by the wall
 * clock and Run by game time. SignIn is built on StepUntil.
 */
#include "tests/account/AccountTestSupport.h"

#include <thread>

#include "account/AccountUi.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"

namespace accounttest {

void AccountTest::SetUp() {
    platform::Paths::SetDataDir(dir.path() / "data");
    platform::PlayerPrefs::Open(platform::Paths::DataDir() / "settings.db");
    platform::Config::SetString("net.ca_file", service.CaFile().string());
    core::GameConfig config = core::GameConfig::instance();
    config.IDTestMode = false;
    config.h5TssUrl = service.Host();
    core::GameConfig::SetInstance(config);
    platform::Application::SetLaunchBrowser(false);
    // Captures the fixture, so it is valid only while this test's object lives; the next SetUp
    // replaces it.
    account::AccountUi::toast = [this](const std::string& m) { toasts.push_back(m); };
    // The loading page's template belongs to the scenes; these tests look at the pages
    // of this layer only.
    account::AccountUi::loadingPage = false;
}

void AccountTest::TearDown() {
    platform::Config::SetString("net.ca_file", "");
}

bool AccountTest::StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds returns true without
    // a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::Engine::Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void AccountTest::Run(float seconds) {
    // The small margin keeps the rounding error of the summed steps from adding a frame: Run(0.3f)
    // is 18 frames.
    for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f) platform::Engine::Step(1.0f / 60.0f);
}

std::string AccountTest::SignIn(const std::string& email, const std::string& password) {
    account::LoginNetSendLogin record;
    record.email = email;
    record.password = password;
    bool done = false;
    EXPECT_TRUE(client().SendLogin(
        record, [&](const auto&) { done = true; }, false));
    EXPECT_TRUE(StepUntil([&] { return done; }));
    return client().loginId;
}

std::string AccountTest::Str(std::string_view key) {
    // The default tells a missing key from a stored empty string.
    return core::PlayerPrefsMgr::GetString(key, "(absent)");
}
int AccountTest::Int(std::string_view key, int def) {
    return core::PlayerPrefsMgr::GetInt(key, def);
}
bool AccountTest::Has(std::string_view key) {
    return core::PlayerPrefsMgr::HasKey(key);
}

}  // namespace accounttest
