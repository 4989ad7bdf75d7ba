/*
 * Checks that the test-mode switch picks product id and H5 host as a pair, that the test purchase
 * id follows the running platform, and that settings are read from a TOML file with defaults for
 * what it omits. The first tests set fields on a local GameConfig. The later ones go through
 * platform::Config, which the whole process shares, so what one test loads is what the next would
 * see.
 */
#include "core/GameConfig.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "tests/support/TempDir.h"

namespace {

using core::GameConfig;

struct EnvironmentCase {
    bool testMode;
    int productId;
    const char* h5TssUrl;
};

// IDTestMode, ProductId, H5TssUrl
const EnvironmentCase kEnvironments[] = {
    {false, 21025, "https://live.example"},
    {true, 498, "https://test.example"},
};

class GameConfigEnvironment : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(GameConfigEnvironment, SelectsIdAndHostTogether) {
    GameConfig c;
    c.h5TssUrl = "live.example";
    c.testh5TssUrl = "test.example";
    c.IDTestMode = GetParam().testMode;
    EXPECT_EQ(c.ProductId(), GetParam().productId);
    EXPECT_EQ(c.H5TssUrl(), GetParam().h5TssUrl);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameConfigEnvironment, testing::ValuesIn(kEnvironments));

TEST(GameConfig, IapTestProductFollowsThePlatform) {
    GameConfig c;
    c.iapTestProductIdAndroid = "android.test";
    c.iapTestProductIdIos = "ios.test";
    EXPECT_EQ(c.IapTestProductID(), "android.test");
    // The same object gives the other id once the platform changes, so the choice is made at each
    // call and not when the object is built.
    platform::Application::SetPlatform(platform::RuntimePlatform::IPhone);
    EXPECT_EQ(c.IapTestProductID(), "ios.test");
}

class GameConfigSettings : public testing::Test {
  protected:
    // Loads the shipped file again, or the temporary game.toml would stay in force for the tests
    // that follow.
    void TearDown() override { platform::Config::Load(platform::Config::ShippedPath()); }
    testsupport::TempDir dir;
};

TEST_F(GameConfigSettings, ReadsTheGameSection) {
    auto file = dir.path() / "game.toml";
    std::ofstream(file) << "[game]\nid_test_mode = true\ntest_product_id = 77\n"
                           "test_h5_tss_url = \"t.example\"\ngame_name = \"\"\niap_model = true\n";
    ASSERT_TRUE(platform::Config::Load(file));
    const GameConfig& c = GameConfig::instance();
    // id_test_mode is true in the file, so ProductId() answers with test_product_id, 77, while the
    // productId field checked below still holds 21025.
    EXPECT_EQ(c.ProductId(), 77);
    EXPECT_EQ(c.H5TssUrl(), "https://t.example");
    EXPECT_TRUE(c.IapModel);
    EXPECT_EQ(c.GameName + "_Shop", "_Shop");
    // What the file leaves out keeps the asset's defaults.
    EXPECT_EQ(c.productId, 21025);
    EXPECT_EQ(c.PackageName, "com.lanternvale.corvath");
    EXPECT_EQ(c.Version, "1.0.0");
    EXPECT_EQ(c.BundleVersionCode, 1);
    EXPECT_FALSE(c.IapTest);
}

TEST_F(GameConfigSettings, ShippedSettingsHoldEveryHost) {
    const GameConfig c = GameConfig::FromSettings();
    EXPECT_FALSE(c.h5TssUrl.empty());
    EXPECT_FALSE(c.testh5TssUrl.empty());
    EXPECT_EQ(c.h5TssUrl.find("://"), std::string::npos) << "hosts are kept without scheme";
    // rfind with position 0 can match only at the start, so this is a prefix test. Unlike the two
    // hosts, these links carry their scheme.
    for (const std::string* url : {&c.privacyUrl, &c.termUrl, &c.contactUsUrl})
        EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
    EXPECT_FALSE(c.iapTestProductIdAndroid.empty());
    EXPECT_FALSE(c.iapTestProductIdIos.empty());
}

}  // namespace
