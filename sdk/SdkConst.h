/*
 * Defines the constants that both ends of the bridge must agree on, as compile-time values with no
 * behaviour. A key selects the operation, and the method used with it (on, do, is, jump, set or a
 * typed get) fixes the type of the answer. Some keys are sent by the game, while the callback keys
 * arrive from the native side and are matched in dispatchers. Changing the text of a key breaks
 * that match without any compile error.
 */
#pragma once
// The vocabulary between the game and the native SDK: the no-value defaults that
// bridges return for keys they do not answer (and that callers compare against),
// and the key strings that cross the bridge. Keys compare exactly (case-sensitive),
// except in the ad and A/B callback dispatchers, which ignore case.

#include <cstdint>
#include <string_view>

namespace sdk {

// Static constexpr members are implicitly inline, so many source files can include them without a
// separate definition. The views point at string literals and stay valid for the whole run.
struct SdkConst {
    // A real value of -1 cannot be told from "no answer"; SdkAb::GetAbIntValue replaces both with
    // the caller's default.
    static constexpr int DEFAULT_INT = -1;
    // Compared with == in SdkAb, so it must stay a value that float holds exactly.
    static constexpr float DEFAULT_FLOAT = -1.0f;
    static constexpr double DEFAULT_DOUBLE = -1.0;
    // As a time in milliseconds this would be just before 1970, so ask SdkAb::HadInitNtpTime
    // before using the clock.
    static constexpr int64_t DEFAULT_LONG = -1;
    // SdkAb tests for this with empty() instead of comparing, so a non-empty default here would
    // slip through as a real value.
    static constexpr std::string_view DEFAULT_STRING = "";

    // Bridge method names (looked up in the native bridge description).
    static constexpr std::string_view METHOD_ON = "on";
    static constexpr std::string_view METHOD_DO = "do";
    static constexpr std::string_view METHOD_IS = "is";
    // Its arguments run string before int, unlike the other methods that take both.
    static constexpr std::string_view METHOD_JUMP = "jump";
    static constexpr std::string_view METHOD_SET = "set";
    static constexpr std::string_view METHOD_GET_INT = "getInt";
    static constexpr std::string_view METHOD_GET_STRING = "getString";
    static constexpr std::string_view METHOD_GET_LONG = "getLong";
    static constexpr std::string_view METHOD_GET_FLOAT = "getFloat";
    static constexpr std::string_view METHOD_GET_DOUBLE = "getDouble";
    static constexpr std::string_view METHOD_GET_OBJECT = "getObject";

    // Life cycle.
    static constexpr std::string_view GAME = "game";
    // Starts with a capital, unlike gameEnter below; the spelling is part of the contract.
    static constexpr std::string_view GAME_INIT = "GameInit";
    static constexpr std::string_view GAME_ENTER = "gameEnter";

    // Jumps (pages and apps).
    static constexpr std::string_view PRIVACY_CENTER = "privacyCenter";
    static constexpr std::string_view TERMS_USE = "termsUse";
    static constexpr std::string_view FEEDBACK = "feedback";
    // The address is passed as strValue, as for feedback.
    static constexpr std::string_view SEND_EMAIL = "sendEmail";
    static constexpr std::string_view MARKET = "market";
    static constexpr std::string_view URL = "url";
    // A page jump sent with an empty strValue; whether the store app is installed is asked
    // separately through IS_INSTALLED.
    static constexpr std::string_view AMAZON = "amazon";
    // Takes the package name as strValue and answers through Jump's bool.
    static constexpr std::string_view LAUNCH_APP = "launchApp";

    // Device and app facts.
    static constexpr std::string_view ALLOW_GAME_FUN = "allowGameFun";
    static constexpr std::string_view HAS_AMAZON = "hasAmazon";
    // One key for any app: the package name goes in strValue.
    static constexpr std::string_view IS_INSTALLED = "isInstalled";
    static constexpr std::string_view UPDATE_USER = "updateUser";
    static constexpr std::string_view NETWORK_OK = "networkOk";
    static constexpr std::string_view SDK_READY = "sdkReady";
    static constexpr std::string_view TEST_CONFIG = "testConfig";
    // The capital L inside the value is not a slip to tidy up, since the text has to match
    // exactly.
    static constexpr std::string_view BUGLY_ID = "bugLyId";
    static constexpr std::string_view MEDIA_SOURCE = "mediaSource";
    static constexpr std::string_view MEDIA_SOURCE_AD_SET = "mediaSourceAdSet";
    static constexpr std::string_view SYS_LANGUAGE_CODE = "sysLanguageCode";
    // The country by system setting; AB_NTP_COUNTRY_CODE is a separate read and may give another
    // answer.
    static constexpr std::string_view SYS_COUNTRY_CODE = "sysCountryCode";
    static constexpr std::string_view APP_NAME = "appName";
    static constexpr std::string_view EMAIL = "email";
    static constexpr std::string_view HOST = "host";
    static constexpr std::string_view HEADER = "header";
    static constexpr std::string_view GA_ID = "gaId";
    static constexpr std::string_view PRODUCT_ID = "productId";
    static constexpr std::string_view VERSION_NAME = "versionName";
    static constexpr std::string_view NOTCH_SCREEN = "notchScreen";
    // Read with GetInt, whereas versionName is read with GetString.
    static constexpr std::string_view VERSION_CODE = "versionCode";
    static constexpr std::string_view PACKAGE_NAME = "packageName";

    // Switches and utilities.
    static constexpr std::string_view TEST_MODE = "testMode";
    static constexpr std::string_view TAVRO_LOG = "tavroLog";
    // Sent through Set, with the text as strValue and a none object.
    static constexpr std::string_view COPY_TEXT_TO_CLIPBOARD = "copyTextToClipboard";
    // Another value with a leading capital that must be kept.
    static constexpr std::string_view PRINT_LOG = "PrintLog";
    static constexpr std::string_view JSON_NAME = "util_getConfigJson";

    // Remote configuration reads.
    static constexpr std::string_view CONFIG_STRING_VALUE = "config_stringValue";
    // Read with Is, so a missing entry cannot be told from a stored false.
    static constexpr std::string_view CONFIG_BOOLEAN_VALUE = "config_booleanValue";
    static constexpr std::string_view CONFIG_INT_VALUE = "config_intValue";
    // Read with GetDouble, while the A/B group reads its fractions as float.
    static constexpr std::string_view CONFIG_DOUBLE_VALUE = "config_doubleValue";

    // A/B values and server time.
    static constexpr std::string_view AB_STRING_VALUE = "ab_stringValue";
    // Has no caller default, because a bool leaves no spare value to mean "absent".
    static constexpr std::string_view AB_BOOLEAN_VALUE = "ab_booleanValue";
    // Asked until the server-time callback has been seen; after that SdkAb answers from its own
    // flag.
    static constexpr std::string_view AB_HAS_INIT_NTP_TIME = "ab_hasInitNtpTime";
    static constexpr std::string_view AB_INT_VALUE = "ab_intValue";
    static constexpr std::string_view AB_FLOAT_VALUE = "ab_floatValue";
    // Arrives in SdkAb::OnAction but matches no branch, so listeners are not told about a failure.
    static constexpr std::string_view AB_ON_FAILED = "ab_onFailed";
    // Makes SdkAb refresh the allow-game-fun switch and then call the A/B listeners.
    static constexpr std::string_view AB_ON_SUCCESS = "ab_onSuccess";
    // Carries no time that SdkAb reads: it sets the flag, and the time itself is fetched through
    // AB_NTP_TIME.
    static constexpr std::string_view AB_ON_CURRENT_SERVER_TIME = "ab_onCurrentServerTime";
    static constexpr std::string_view AB_NTP_COUNTRY_CODE = "ab_ntpCountryCode";
    // Milliseconds, read with GetLong because present-day values overflow a 32-bit int; the boot
    // hook divides by 1000 for seconds.
    static constexpr std::string_view AB_NTP_TIME = "ab_ntpTime";

    // Ad requests.
    static constexpr std::string_view AD_LOAD_AD = "ad_loadAd";
    static constexpr std::string_view AD_LOAD_2_SHOW_BANNER = "ad_load2ShowBanner";
    static constexpr std::string_view AD_LOAD_REWARD_AD = "ad_loadRewardAd";
    // The value ends in "Reward", not "RewardAd" as the other two reward requests do.
    static constexpr std::string_view AD_LOAD_2_SHOW_REWARD = "ad_load2ShowReward";
    static constexpr std::string_view AD_LOAD_2_SHOW_NATIVE = "ad_load2ShowNative";
    // The second "ad" belongs to the value, which the repeated AD in the name mirrors.
    static constexpr std::string_view AD_AD_PAGE_SHOW = "ad_adPageShow";
    static constexpr std::string_view AD_AD_PAGE_CLICK = "ad_adPageClick";
    // A question about one placement, asked with Is; it starts no load by itself in SdkAd.
    static constexpr std::string_view AD_HAD_CACHE = "ad_hadCache";
    static constexpr std::string_view AD_SHOW_AD = "ad_showAd";
    static constexpr std::string_view AD_CLOSE_AD = "ad_closeAd";
    static constexpr std::string_view AD_SHOW_OPEN_AD = "ad_showOpenAd";
    static constexpr std::string_view AD_SHOW_REWARD_AD = "ad_showRewardAd";
    static constexpr std::string_view AD_SHOW_OR_LOAD_AD = "ad_showOrLoadAd";
    // Both counters are read with GetInt and position 0.
    static constexpr std::string_view AD_REWARD_AD_TIMES = "ad_rewardAdTimes";
    static constexpr std::string_view AD_FULL_AD_TIMES = "ad_fullAdTimes";
    // Sent for showing and hiding alike; boolValue says which.
    static constexpr std::string_view AD_BANNER_VISIBLE = "ad_bannerVisible";
    static constexpr std::string_view AD_NATIVE_VISIBLE = "ad_nativeVisible";
    // The new geometry travels as JSON text in strValue.
    static constexpr std::string_view AD_NATIVE_UPDATE_XY_WH = "ad_nativeUpdateXyWh";
    static constexpr std::string_view AD_NATIVE_AD_IS_FILL_VIEW = "ad_nativeAdIsFillView";

    // Ad callbacks.
    static constexpr std::string_view AD_ON_AD_CLICKED = "ad_onAdClicked";
    // The dispatcher ignores case, so "AD_ONADCLOSED" would match this too.
    static constexpr std::string_view AD_ON_AD_CLOSED = "ad_onAdClosed";
    static constexpr std::string_view AD_ON_AD_LOADED = "ad_onAdLoaded";
    static constexpr std::string_view AD_ON_AD_FAILED = "ad_onAdFailed";
    static constexpr std::string_view AD_ON_AD_SHOW = "ad_onAdShow";
    static constexpr std::string_view AD_ON_AD_COLLAPSED = "ad_onAdCollapsed";
    static constexpr std::string_view AD_ON_AD_EXPANDED = "ad_onAdExpanded";
    static constexpr std::string_view AD_ON_AD_REWARD_VERIFY = "ad_onAdRewardVerify";
    static constexpr std::string_view AD_ON_AD_VIDEO_COMPLETE = "ad_onAdVideoComplete";
    static constexpr std::string_view AD_ON_AD_VIDEO_STARTED = "ad_onAdVideoStarted";

    // Tracking.
    static constexpr std::string_view TRACK = "track";

    // Reserved: no component of the game uses these (nor URL and HAS_AMAZON).
    static constexpr std::string_view FS_INIT = "fs_init";
    static constexpr std::string_view FS_CHECK = "fs_check";
    static constexpr std::string_view FS_ENTER = "fs_enter";
    static constexpr std::string_view FS_APP_LANGUAGE_CODE = "fs_appLanguageCode";
    static constexpr std::string_view FS_SHARE_APP_SWITCH = "fs_shareAppSwitch";
    static constexpr std::string_view FS_APP_CURRENCY = "fs_appCurrency";
    // The literal sits on the next line only for width; the value has no break in it.
    static constexpr std::string_view FS_SET_MAIN_GAME_AND_BASE_WITHDRAW_THRESHOLD =
        "fs_setMainGameAndBaseWithdrawThreshold";
    static constexpr std::string_view FS_SET_FISSION_GAME_WITH_IDS = "fs_setFissionGameWithIDs";
    static constexpr std::string_view FS_SET_FISSION_LISTENER = "fs_setFissionListener";
};

}  // namespace sdk
