/*
 * Answers SDK keys from constants, settings, the game configuration and a test table. Each bridge
 * method compares the key with the ones it knows and falls through to a default, so an unknown key
 * is not an error. Values that vary between the built-in bridges are fetched through virtual
 * methods, which lets derived classes reuse the key handling unchanged. Show requests run the
 * registered callbacks synchronously through SimulateAd before they return, so callers must be
 * ready for callbacks inside their own call.
 */
#include "sdk/FixedAndroidProxy.h"

#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "sdk/Sdk.h"
#include "sdk/SdkConst.h"
#include "sdk/SdkLog.h"
#include "sdk/TestJsonTable.h"

namespace sdk {
namespace {

using nlohmann::ordered_json;

ordered_json DefaultTestJson() {
    return ordered_json{{"fun_rate_switch", 1},
                        {"lucky_gold_switch", 2},
                        {"audit_mode_switch", 2},
                        {"lucky_gift_switch", 1},
                        {"game_gold_switch", 1}};
}

std::string Setting(const char* name) {
    return platform::Config::GetString(std::string("game.sdk.") + name);
}

// Whether the table holds the key with the number 1.
bool HoldsOne(const ordered_json& table, std::string_view key) {
    // A missing key, the string "1" and the boolean true all fail here; the integer 1 and the
    // floating-point 1.0 pass.
    auto it = table.find(key);
    return it != table.end() && it->is_number() && it->get<double>() == 1.0;
}

// Compact output. The replace handler substitutes invalid UTF-8, where the default handler would
// throw on a badly encoded setting.
std::string Dump(const ordered_json& j) {
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

std::unique_ptr<FixedAndroidProxy> FixedAndroidProxy::Create() {
    return std::make_unique<FixedAndroidProxy>();
}

const ordered_json& FixedAndroidProxy::TestConfig() {
    static const ordered_json config{{"log", false}, {"testmode", false}, {"adtest", false}};
    return config;
}

namespace {
// A function-local static is built on first use, so the table does not depend on the
// initialization order of other globals. Derived bridges have tables of their own, reached through
// TestJsonOfClass.
TestJsonTable& Table() {
    static TestJsonTable table("sdk::FixedAndroidProxy", DefaultTestJson());
    return table;
}
}  // namespace

const ordered_json& FixedAndroidProxy::GetTestJson() {
    return Table().Get();
}

void FixedAndroidProxy::SetTestJson(const ordered_json& testJson) {
    Table().Set(testJson);
}

// Keys are written in insertion order because the document is an ordered_json. The spelling
// "trems_url" is part of the format: LoadPageAddresses looks up the same spelling, so changing it
// in one place only would leave the terms address empty.
std::string FixedAndroidProxy::BuildConfigJson(const core::GameConfig& config) {
    ordered_json doc;
    doc["productId"] = config.ProductId();
    doc["releaseProductId"] = config.ProductId();
    doc["from_sdk"] = ordered_json{
        {"adjust_app_token", Setting("adjust_app_token")},
        {"adjust_event_token", Setting("adjust_event_token")},
        {"adjust_ad_revenue_001", Setting("adjust_ad_revenue_001")},
        {"adjust_ad_impression", Setting("adjust_ad_impression")},
        {"adjust_ad_imp20", Setting("adjust_ad_imp20")},
        {"adjust_ad_imp25", Setting("adjust_ad_imp25")},
        {"adjust_ad_imp30", Setting("adjust_ad_imp30")},
    };
    doc["analy_sdk"] = ordered_json{{"url", Setting("analytics_url")}};
    doc["privacy_url"] = config.privacyUrl;
    doc["mail"] = Setting("mail");
    doc["trems_url"] = config.termUrl;
    doc["refund_url"] = Setting("refund_url");
    doc["h5_url"] = Setting("h5_url");
    doc["h5_source_url"] = Setting("h5_source_url");
    doc["h5_tss_url"] = config.H5TssUrl();
    doc["h5_pay_channel"] = "PP";
    doc["h5_mail_name"] = Setting("h5_mail_name");
    doc["bugly_id"] = Setting("bugly_id");
    doc["http_host"] = Setting("http_host");
    doc["nat_host"] = Setting("nat_host");
    doc["nat_3_reward"] = Setting("nat_3_reward");
    doc["nat_2_full"] = Setting("nat_2_full");
    doc["nat_1_open"] = Setting("nat_1_open");
    doc["h5_currency"] = "";
    return Dump(doc);
}

std::string FixedAndroidProxy::BuildHeaderJson(const core::GameConfig& config) {
    // Read once because both "uuid" and "android_id" carry it and must agree.
    const std::string uuid = Setting("uuid");
    ordered_json doc;
    doc["version_code"] = 13;
    doc["media_source"] = "af_organic";
    doc["dpi"] = 0;
    doc["imsi"] = "";
    doc["screen_height"] = 1024;
    doc["country"] = "CA";
    doc["adset"] = "";
    doc["is_upgrade_user"] = 1;
    doc["imei"] = "";
    doc["google_aid"] = Setting("google_aid");
    doc["uuid"] = uuid;
    doc["os"] = 2;
    doc["version_name"] = "1.4.0";
    doc["package_name"] = Setting("header_package_name");
    doc["screen_width"] = 768;
    doc["android_id"] = uuid;
    doc["os_language"] = "en-CA";
    doc["product_id"] = config.ProductId();
    doc["stats_sdk_version"] = "2.2.1";
    doc["net"] = "WIFI";
    doc["idfv"] = Setting("idfv");
    doc["adgroup"] = "";
    doc["os_version"] = "12.4.1";
    doc["phone_model"] = "iPad Air 2";
    doc["install_days"] = 1;
    doc["ab_test"] = -1;
    doc["campaign"] = "";
    return Dump(doc);
}

std::string FixedAndroidProxy::AppName() const {
    return core::GameConfig::instance().GameName;
}
std::string FixedAndroidProxy::HostText() const {
    return Setting("host");
}
std::string FixedAndroidProxy::HeaderText() const {
    return BuildHeaderJson(core::GameConfig::instance());
}
std::string FixedAndroidProxy::ConfigText() const {
    return BuildConfigJson(core::GameConfig::instance());
}

// One switch equal to 1 is enough. With the default table lucky_gold_switch is 2 and fails,
// game_gold_switch is 1 and passes, so the result is true. The virtual TestJsonOfClass makes a
// derived bridge's own table decide.
bool FixedAndroidProxy::AllowGameFun() const {
    const auto& t = TestJsonOfClass();
    if (HoldsOne(t, "lucky_gold_switch") || HoldsOne(t, "game_gold_switch") ||
        HoldsOne(t, "value_state"))
        return true;
    return HoldsOne(t, "zs_k");
}

void FixedAndroidProxy::SimulateAd(std::initializer_list<std::string_view> keys, int intValue) {
    // A snapshot: a callback that registers another one must not disturb the walk.
    const std::string empty;
    // Each callback receives the whole key sequence before the next one starts: with two callbacks
    // and the keys shown and closed, the first gets both before the second gets shown. One removed
    // during the walk is still called, since the snapshot holds a copy.
    for (const OnAction& cb : actions_.Snapshot<OnAction>()) {
        for (std::string_view key : keys) cb(std::string(key), intValue, empty);
    }
}

void FixedAndroidProxy::On(std::string_view, int, std::string_view) {}

void FixedAndroidProxy::Do(std::string_view key, int intValue, bool, std::string_view) {
    if (key == SdkConst::AD_LOAD_2_SHOW_REWARD) {
        // Counted before the callbacks run, so one that asks for AD_REWARD_AD_TIMES already sees
        // this ad included.
        rewardAdTimes += 1;
        SimulateAd({SdkConst::AD_ON_AD_SHOW, SdkConst::AD_ON_AD_VIDEO_STARTED,
                    SdkConst::AD_ON_AD_VIDEO_COMPLETE, SdkConst::AD_ON_AD_REWARD_VERIFY,
                    SdkConst::AD_ON_AD_CLOSED},
                   intValue);
    }
}

bool FixedAndroidProxy::Is(std::string_view key, int intValue, std::string_view strValue) {
    // The callbacks run and the counter rises whatever the answer is; ShowOrLoadAnswer decides
    // only the result, which is how EmptyProxy reports failure after simulating the ad.
    if (key == SdkConst::AD_SHOW_OR_LOAD_AD) {
        fullAdTimes += 1;
        SimulateAd({SdkConst::AD_ON_AD_SHOW, SdkConst::AD_ON_AD_CLOSED}, intValue);
        return ShowOrLoadAnswer();
    }
    // These two requests change neither ad counter.
    if (key == SdkConst::AD_SHOW_OPEN_AD || key == SdkConst::AD_SHOW_AD) {
        SimulateAd({SdkConst::AD_ON_AD_SHOW, SdkConst::AD_ON_AD_CLOSED}, intValue);
        return true;
    }
    if (key == SdkConst::AD_SHOW_REWARD_AD) {
        rewardAdTimes += 1;
        SimulateAd({SdkConst::AD_ON_AD_SHOW, SdkConst::AD_ON_AD_VIDEO_STARTED,
                    SdkConst::AD_ON_AD_VIDEO_COMPLETE, SdkConst::AD_ON_AD_REWARD_VERIFY,
                    SdkConst::AD_ON_AD_CLOSED},
                   intValue);
        return true;
    }
    if (key == SdkConst::AD_HAD_CACHE || key == SdkConst::NETWORK_OK ||
        key == SdkConst::SDK_READY || key == SdkConst::AB_HAS_INIT_NTP_TIME)
        return true;
    if (key == SdkConst::UPDATE_USER) return false;
    if (key == SdkConst::ALLOW_GAME_FUN) return AllowGameFun();
    // strValue names the table entry. A value of 2, as lucky_gold_switch has by default, counts as
    // false, and so does a missing entry.
    if (key == SdkConst::AB_BOOLEAN_VALUE) return HoldsOne(TestJsonOfClass(), strValue);
    return false;
}

void FixedAndroidProxy::LoadPageAddresses() {
    std::string text = Sdk::GetString(SdkConst::JSON_NAME, 0, "");
    // The false argument turns off parse exceptions: malformed text yields a discarded value,
    // which fails the object check below. Both addresses then stay as they were, and the next Jump
    // that finds its address empty loads again.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        SdkLog::LogError(true, "configuration JSON is not an object: ", text);
        return;
    }
    // An absent or non-string entry becomes an empty string, since get<std::string>() would throw
    // on another type.
    auto read = [&](const char* name) {
        auto it = doc.find(name);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    _privacyUrl = read("privacy_url");
    _termsOfUsUrl = read("trems_url");
}

// The result is true for unknown keys too, and for bridges that open no pages. An address is
// loaded on first need and reused while it is not empty.
bool FixedAndroidProxy::Jump(std::string_view key, std::string_view, int) {
    if (!OpensPages()) return true;
    if (key == SdkConst::PRIVACY_CENTER) {
        if (_privacyUrl.empty()) LoadPageAddresses();
        platform::Application::OpenURL(_privacyUrl);
    } else if (key == SdkConst::TERMS_USE) {
        if (_termsOfUsUrl.empty()) LoadPageAddresses();
        platform::Application::OpenURL(_termsOfUsUrl);
    }
    return true;
}

void FixedAndroidProxy::Set(std::string_view, int, bool, std::string_view, const SdkObject&) {}

int FixedAndroidProxy::GetInt(std::string_view key, int, std::string_view strValue) {
    if (key == SdkConst::NOTCH_SCREEN) return -1;
    if (key == SdkConst::AD_REWARD_AD_TIMES) return rewardAdTimes;
    if (key == SdkConst::AD_FULL_AD_TIMES) return fullAdTimes;
    if (key == SdkConst::AB_INT_VALUE) {
        const auto& t = TestJsonOfClass();
        auto it = t.find(strValue);
        if (it == t.end() || !it->is_number()) return SdkConst::DEFAULT_INT;
        if (it->is_number_integer()) {
            auto n = it->get<int64_t>();
            // Both ends of the int range are accepted, while 3000000000 gives DEFAULT_INT instead
            // of a truncated number.
            if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
            return SdkConst::DEFAULT_INT;
        }
        double d = it->get<double>();
        // The range test must come before the cast, because converting an out-of-range double to
        // int is undefined. A NaN fails the comparison and gives the default; 1.9 becomes 1 and
        // -1.9 becomes -1.
        return std::fabs(d) < 2147483647.0 ? static_cast<int>(d) : SdkConst::DEFAULT_INT;
    }
    return SdkConst::DEFAULT_INT;
}

std::string FixedAndroidProxy::GetString(std::string_view key, int, std::string_view strValue) {
    if (key == SdkConst::TEST_CONFIG) return Dump(TestConfigOfClass());
    if (key == SdkConst::BUGLY_ID || key == SdkConst::MEDIA_SOURCE ||
        key == SdkConst::MEDIA_SOURCE_AD_SET || key == SdkConst::GA_ID)
        return "";
    if (key == SdkConst::SYS_LANGUAGE_CODE) return "en";
    if (key == SdkConst::SYS_COUNTRY_CODE || key == SdkConst::AB_NTP_COUNTRY_CODE) return "US";
    if (key == SdkConst::APP_NAME) return AppName();
    if (key == SdkConst::EMAIL) return Setting("placeholder_email");
    if (key == SdkConst::HOST) return HostText();
    if (key == SdkConst::HEADER) return HeaderText();
    if (key == SdkConst::AB_STRING_VALUE) {
        const auto& t = TestJsonOfClass();
        auto it = t.find(strValue);
        if (it == t.end() || it->is_null()) return "";
        // Strings are returned without JSON quotes; other values are returned as JSON text, so the
        // number 2 becomes "2".
        return it->is_string() ? it->get<std::string>() : Dump(*it);
    }
    if (key == SdkConst::JSON_NAME) return ConfigText();
    return std::string(SdkConst::DEFAULT_STRING);
}

int64_t FixedAndroidProxy::GetLong(std::string_view key, int, std::string_view) {
    if (key == SdkConst::AB_NTP_TIME) return platform::Application::UnixMillis();
    return SdkConst::DEFAULT_LONG;
}

float FixedAndroidProxy::GetFloat(std::string_view key, int, std::string_view strValue) {
    if (key == SdkConst::AB_FLOAT_VALUE) {
        const auto& t = TestJsonOfClass();
        auto it = t.find(strValue);
        // Integer entries are converted as well, so 2 is returned as 2.0f; a string such as "2"
        // falls through to the default.
        if (it != t.end() && it->is_number()) return it->get<float>();
    }
    return SdkConst::DEFAULT_FLOAT;
}

double FixedAndroidProxy::GetDouble(std::string_view, int, std::string_view) {
    return SdkConst::DEFAULT_DOUBLE;
}

SdkObject FixedAndroidProxy::GetObject(std::string_view, int, std::string_view) {
    return {};
}

}  // namespace sdk
