/*
 * Turns the facade's named operations into bridge calls by pairing a key from SdkConst with the
 * pass-through of the matching return type. Answers go straight back to the caller: nothing is
 * cached or replaced here, so a number the bridge has no answer for arrives as the SdkConst
 * default. Start-up is the exception with steps of its own, and their order matters because the
 * A/B callback has to be registered before the native side hears that the game starts.
 */
#include "sdk/Sdk.h"

#include "sdk/AndroidClass.h"
#include "sdk/PresetProxy.h"
#include "sdk/SdkAb.h"
#include "sdk/SdkConst.h"
#include "sdk/SdkTest.h"

namespace sdk {

using C = SdkConst;

void Sdk::OnGameInit() {
    // Phones would turn off stack traces of ordinary log lines here; the engine's
    // log writes none.
    IBridge& bridge = Mgr::GetBridge();
    SdkTest::Init();
    SdkAb::Init();
    // The version is a string_view, which operator+ does not join to a string, hence the explicit
    // std::string.
    std::string message = bridge.TypeName() + std::string(kSdkVersion);
    if (dynamic_cast<PresetProxy*>(&bridge)) {
        SdkLog::LogWarning(true, message);
    } else {
        SdkLog::Log(message);
    }
    AndroidClass::Log();
    // Sent last, so an A/B callback raised in answer to it already finds SdkAb registered.
    On(C::GAME_INIT, 0, "");
}

void Sdk::OnGameEnter() {
    On(C::GAME_ENTER, 0, "");
}

int Sdk::GetNotchScreen() {
    return GetInt(C::NOTCH_SCREEN, 0, "");
}
std::string Sdk::GetBuglyId() {
    return GetString(C::BUGLY_ID, 0, "");
}
bool Sdk::IsUpdateUser() {
    return Is(C::UPDATE_USER, 0, "");
}
bool Sdk::IsSdkReady() {
    return Is(C::SDK_READY, 0, "");
}
bool Sdk::IsInstalled(std::string_view packageName) {
    return Is(C::IS_INSTALLED, 0, packageName);
}
// Asks about the store app's package through IS_INSTALLED; the HAS_AMAZON key plays no part.
bool Sdk::HasAmazon() {
    return IsInstalled(kAmazonPackage);
}
bool Sdk::LaunchApp(std::string_view packageName) {
    return Jump(C::LAUNCH_APP, packageName, 0);
}
void Sdk::Jump2Feedback(std::string_view email) {
    Jump(C::FEEDBACK, email, 0);
}
void Sdk::Jump2SendEmail(std::string_view email) {
    Jump(C::SEND_EMAIL, email, 0);
}
bool Sdk::Jump2PrivacyCenter(std::string_view url) {
    return Jump(C::PRIVACY_CENTER, url, 0);
}
void Sdk::Jump2TermsUse(std::string_view url) {
    Jump(C::TERMS_USE, url, 0);
}
void Sdk::Jump2GpMark() {
    Jump(C::MARKET, "", 0);
}
void Sdk::Jump2Amazon() {
    Jump(C::AMAZON, "", 0);
}
std::string Sdk::GetAppName() {
    return GetString(C::APP_NAME, 0, "");
}
std::string Sdk::GetEmail() {
    return GetString(C::EMAIL, 0, "");
}
std::string Sdk::GetSysLanguageCode() {
    return GetString(C::SYS_LANGUAGE_CODE, 0, "");
}
std::string Sdk::GetSysCountryCode() {
    return GetString(C::SYS_COUNTRY_CODE, 0, "");
}
// Comes from the A/B key group, so it can differ from the system country code above.
std::string Sdk::GetNetCountryCode() {
    return GetString(C::AB_NTP_COUNTRY_CODE, 0, "");
}
void Sdk::CopyTextToClipboard(std::string_view text) {
    Set(C::COPY_TEXT_TO_CLIPBOARD, 0, false, text, SdkObject{});
}
std::string Sdk::GetHost() {
    return GetString(C::HOST, 0, "");
}
// The config name travels as strValue while the key selects the typed read: GetIntConfig("x")
// becomes GetInt("config_intValue", 0, "x").
std::string Sdk::GetStringConfig(std::string_view key) {
    return GetString(C::CONFIG_STRING_VALUE, 0, key);
}
bool Sdk::GetBoolConfig(std::string_view key) {
    return Is(C::CONFIG_BOOLEAN_VALUE, 0, key);
}
// A stored -1 and a missing value look the same to the caller.
int Sdk::GetIntConfig(std::string_view key) {
    return GetInt(C::CONFIG_INT_VALUE, 0, key);
}
double Sdk::GetDoubleConfig(std::string_view key) {
    return GetDouble(C::CONFIG_DOUBLE_VALUE, 0, key);
}
std::string Sdk::GetHeader() {
    return GetString(C::HEADER, 0, "");
}
std::string Sdk::GetGaId() {
    return GetString(C::GA_ID, 0, "");
}
std::string Sdk::GetProductId() {
    return GetString(C::PRODUCT_ID, 0, "");
}
int Sdk::GetVersionCode() {
    return GetInt(C::VERSION_CODE, 0, "");
}
std::string Sdk::GetVersionName() {
    return GetString(C::VERSION_NAME, 0, "");
}
std::string Sdk::GetPackageName() {
    return GetString(C::PACKAGE_NAME, 0, "");
}
bool Sdk::IsNetworkOk() {
    return Is(C::NETWORK_OK, 0, "");
}
std::string Sdk::GetMediaSource() {
    return GetString(C::MEDIA_SOURCE, 0, "");
}
std::string Sdk::GetMediaSourceAdSet() {
    return GetString(C::MEDIA_SOURCE_AD_SET, 0, "");
}

}  // namespace sdk
