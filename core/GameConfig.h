#pragma once
// The shell's settings asset: product ids and backend hosts of the live and the
// test environment, legal and contact addresses, the game name that prefixes the
// shell's stored keys, and the switches between web payments and store purchases.
// Values come from the [game] section of config/corvath.toml; the member defaults
// below are those of a freshly constructed asset.
//
// Read it through instance() (the instance the shell root refers to). Main thread only.

#include <string>

namespace core {

class GameConfig {
  public:
    bool IDTestMode = false;   // selects the test product id and host
    int productId = 21025;     // live environment
    std::string h5TssUrl;      // live backend host, without scheme
    int testProductId = 498;   // test environment
    std::string testh5TssUrl;  // test backend host, without scheme
    std::string GameName;      // prefix of the shell's stored keys ("" gives "_Shop")
    std::string privacyUrl;
    std::string termUrl;
    std::string contactUsUrl;
    std::string IosAppId;  // numeric id in the iOS store
    std::string PackageName = "com.lanternvale.corvath";
    std::string Version = "1.0.0";
    int BundleVersionCode = 1;
    bool IapTest = false;   // store purchases use the platform's test product
    bool IapModel = false;  // true: store purchases; false: web payments
    std::string iapTestProductIdAndroid;
    std::string iapTestProductIdIos;

    // testProductId in test mode, else productId.
    int ProductId() const;
    // "https://" + the backend host of the environment in use.
    std::string H5TssUrl() const;
    // The store's test product of the running platform (iOS or else Android).
    std::string IapTestProductID() const;

    // A new asset filled from the settings file ([game]); missing entries keep the defaults.
    static GameConfig FromSettings();
    // The shell's instance: loaded from the settings on first use.
    static const GameConfig& instance();
    // Replaces the shell's instance (a test, a developer override).
    static void SetInstance(const GameConfig& config);
};

}  // namespace core
