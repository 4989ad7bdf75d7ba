/*
 * Keeps one GameConfig for the process in an optional that stays empty until it is needed. The
 * first call of instance() fills it from the settings, SetInstance puts a given one in its place,
 * and a class state reset empties it so that the next call reads the settings anew. The other
 * methods pick values by the test mode flag or the running platform.
 */
#include "core/GameConfig.h"

#include <optional>

#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"

namespace core {
namespace {

std::optional<GameConfig>& Instance() {
    static std::optional<GameConfig> instance;
    return instance;
}

const platform::ClassState::Registrar kReset("core::GameConfig", [] { Instance().reset(); });

}  // namespace

int GameConfig::ProductId() const {
    return IDTestMode ? testProductId : productId;
}

std::string GameConfig::H5TssUrl() const {
    // Both environments keep a bare host; requests need the scheme either way.
    return "https://" + (IDTestMode ? testh5TssUrl : h5TssUrl);
}

// Any platform other than IPhone gets the Android id.
std::string GameConfig::IapTestProductID() const {
    return platform::Application::Platform() == platform::RuntimePlatform::IPhone
               ? iapTestProductIdIos
               : iapTestProductIdAndroid;
}

// Each read passes the member's own value as the default, so a missing entry leaves it: without
// game.version, Version stays 1.0.0.
GameConfig GameConfig::FromSettings() {
    using platform::Config;
    GameConfig c;
    c.IDTestMode = Config::GetBool("game.id_test_mode", c.IDTestMode);
    c.productId = static_cast<int>(Config::GetInt("game.product_id", c.productId));
    c.h5TssUrl = Config::GetString("game.h5_tss_url", c.h5TssUrl);
    c.testProductId = static_cast<int>(Config::GetInt("game.test_product_id", c.testProductId));
    c.testh5TssUrl = Config::GetString("game.test_h5_tss_url", c.testh5TssUrl);
    c.GameName = Config::GetString("game.game_name", c.GameName);
    c.privacyUrl = Config::GetString("game.privacy_url", c.privacyUrl);
    c.termUrl = Config::GetString("game.term_url", c.termUrl);
    c.contactUsUrl = Config::GetString("game.contact_us_url", c.contactUsUrl);
    c.IosAppId = Config::GetString("game.ios_app_id", c.IosAppId);
    c.PackageName = Config::GetString("game.package_name", c.PackageName);
    c.Version = Config::GetString("game.version", c.Version);
    c.BundleVersionCode =
        static_cast<int>(Config::GetInt("game.bundle_version_code", c.BundleVersionCode));
    c.IapTest = Config::GetBool("game.iap_test", c.IapTest);
    c.IapModel = Config::GetBool("game.iap_model", c.IapModel);
    c.iapTestProductIdAndroid =
        Config::GetString("game.iap_test_product_id_android", c.iapTestProductIdAndroid);
    c.iapTestProductIdIos =
        Config::GetString("game.iap_test_product_id_ios", c.iapTestProductIdIos);
    return c;
}

const GameConfig& GameConfig::instance() {
    // After SetInstance this finds a value and the settings are not read.
    if (!Instance()) Instance() = FromSettings();
    return *Instance();
}

void GameConfig::SetInstance(const GameConfig& config) {
    // An instance that already exists is assigned in place, so references from instance() show the
    // new values; a reset ends their life.
    Instance() = config;
}

}  // namespace core
