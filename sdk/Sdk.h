#pragma once
// The SDK facade: how game code reaches the phone's native SDK (device facts,
// configuration, page jumps, callbacks). Every operation is class-wide and ends in
// a bridge call through Mgr; the named operations are fixed calls of the eleven
// pass-throughs (intValue 0 and strValue "" unless stated).
//
// Sections: start-up | pass-throughs | callbacks | iOS hooks | named operations.
// Main thread, except where a caller says otherwise.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/Mgr.h"
#include "sdk/SdkAction.h"
#include "sdk/SdkLog.h"

namespace sdk {

class Sdk {
  public:
    // --- start-up
    // Once, by the boot object: creates the bridge, reads the test switches, starts
    // the A/B layer, logs the bridge, then tells the native side the game starts.
    static void OnGameInit();
    static void OnGameEnter();

    // --- pass-throughs
    static void On(std::string_view key, int intValue, std::string_view strValue) {
        Mgr::On(key, intValue, strValue);
    }
    static void Do(std::string_view key, int intValue, bool boolValue, std::string_view strValue) {
        Mgr::Do(key, intValue, boolValue, strValue);
    }
    static bool Is(std::string_view key, int intValue, std::string_view strValue) {
        return Mgr::Is(key, intValue, strValue);
    }
    static bool Jump(std::string_view key, std::string_view strValue, int intValue) {
        return Mgr::Jump(key, strValue, intValue);
    }
    static void Set(std::string_view key, int intValue, bool boolValue, std::string_view strValue,
                    const SdkObject& anyObject) {
        Mgr::Set(key, intValue, boolValue, strValue, anyObject);
    }
    static int GetInt(std::string_view key, int intValue, std::string_view strValue) {
        return Mgr::GetInt(key, intValue, strValue);
    }
    static std::string GetString(std::string_view key, int intValue, std::string_view strValue) {
        return Mgr::GetString(key, intValue, strValue);
    }
    static int64_t GetLong(std::string_view key, int intValue, std::string_view strValue) {
        return Mgr::GetLong(key, intValue, strValue);
    }
    static float GetFloat(std::string_view key, int intValue, std::string_view strValue) {
        return Mgr::GetFloat(key, intValue, strValue);
    }
    static double GetDouble(std::string_view key, int intValue, std::string_view strValue) {
        return Mgr::GetDouble(key, intValue, strValue);
    }
    static SdkObject GetObject(std::string_view key, int intValue, std::string_view strValue) {
        return Mgr::GetObject(key, intValue, strValue);
    }
    // Whether the bridge in use is the empty bridge.
    static bool IsEmptyPackage() { return Mgr::IsEmptyPackage(); }

    // --- callbacks: any of the eleven SdkAction types
    template <class A>
    static void addAction(const A& action) {
        Mgr::addAction(action);
    }
    template <class A>
    static void removeAction(const A& action) {
        Mgr::removeAction(action);
    }

    // --- iOS hooks (every bridge of this game ignores them)
    static void IOS_SetIdfaRewardCallback(std::function<void(int)> callback) {
        Mgr::IOS_SetIdfaRewardCallback(std::move(callback));
    }
    static void IOS_SetIsHideIdfaReward(std::function<bool()> isHide) {
        Mgr::IOS_SetIsHideIdfaReward(std::move(isHide));
    }
    static void IOS_SetIDFACallback(std::function<void()> callback) {
        Mgr::IOS_SetIDFACallback(std::move(callback));
    }
    static void IOS_SetAddTipsCallback(std::function<void(const std::string&)> callback) {
        Mgr::IOS_SetAddTipsCallback(std::move(callback));
    }
    static void IOS_SetAudioAction(std::function<void()> audioPause,
                                   std::function<void()> audioResume) {
        Mgr::IOS_SetAudioAction(std::move(audioPause), std::move(audioResume));
    }

    // One gated SDK log line (a bool message is text here, never the force flag).
    template <class T>
    static void Log(const T& message) {
        SdkLog::Log(false, message);
    }

    // --- named operations
    static int GetNotchScreen();
    static std::string GetBuglyId();
    static bool IsUpdateUser();
    static bool IsSdkReady();
    static bool IsInstalled(std::string_view packageName);
    static bool HasAmazon();
    static bool LaunchApp(std::string_view packageName);
    static void Jump2Feedback(std::string_view email);
    static void Jump2SendEmail(std::string_view email);
    static bool Jump2PrivacyCenter(std::string_view url);
    static void Jump2TermsUse(std::string_view url);
    static void Jump2GpMark();
    static void Jump2Amazon();
    static std::string GetAppName();
    static std::string GetEmail();
    static std::string GetSysLanguageCode();
    static std::string GetSysCountryCode();
    static std::string GetNetCountryCode();
    static void CopyTextToClipboard(std::string_view text);
    static std::string GetHost();
    static std::string GetStringConfig(std::string_view key);
    static bool GetBoolConfig(std::string_view key);
    static int GetIntConfig(std::string_view key);
    static double GetDoubleConfig(std::string_view key);
    // The request header JSON (device and install facts).
    static std::string GetHeader();
    static std::string GetGaId();
    static std::string GetProductId();
    static int GetVersionCode();
    static std::string GetVersionName();
    static std::string GetPackageName();
    static bool IsNetworkOk();
    static std::string GetMediaSource();
    static std::string GetMediaSourceAdSet();

    static constexpr std::string_view kAmazonPackage = "com.amazon.mShop.android.shopping";
    static constexpr std::string_view kSdkVersion = "--Version:SDK_18.1.0";
};

}  // namespace sdk
