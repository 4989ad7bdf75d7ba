#pragma once
// Holds the one bridge of the process and forwards every SDK call to it, writing
// one SDK log line per call (not for "PrintLog", the native log itself).
// The bridge is the built-in FixedAndroidProxy, created on first use; if that
// fails, the EmptyProxy. It is never replaced while the process runs.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/IBridge.h"

namespace sdk {

class Mgr {
  public:
    static IBridge& GetBridge();
    // Whether a bridge exists already (no call creates one).
    static bool HasBridge();
    // Whether the bridge in use is the EmptyProxy.
    static bool IsEmptyPackage();

    static void On(std::string_view key, int intValue, std::string_view strValue);
    static void Do(std::string_view key, int intValue, bool boolValue, std::string_view strValue);
    static bool Is(std::string_view key, int intValue, std::string_view strValue);
    static bool Jump(std::string_view key, std::string_view strValue, int intValue);
    static void Set(std::string_view key, int intValue, bool boolValue, std::string_view strValue,
                    const SdkObject& anyObject);
    static int GetInt(std::string_view key, int intValue, std::string_view strValue);
    static std::string GetString(std::string_view key, int intValue, std::string_view strValue);
    static int64_t GetLong(std::string_view key, int intValue, std::string_view strValue);
    static float GetFloat(std::string_view key, int intValue, std::string_view strValue);
    static double GetDouble(std::string_view key, int intValue, std::string_view strValue);
    static SdkObject GetObject(std::string_view key, int intValue, std::string_view strValue);

    template <class A>
    static void addAction(const A& action) {
        GetBridge().addAction(action);
    }
    template <class A>
    static void removeAction(const A& action) {
        GetBridge().removeAction(action);
    }

    static void IOS_SetIsHideIdfaReward(std::function<bool()> isHide);
    static void IOS_SetIdfaRewardCallback(std::function<void(int)> callback);
    static void IOS_SetIDFACallback(std::function<void()> callback);
    static void IOS_SetAddTipsCallback(std::function<void(const std::string&)> callback);
    static void IOS_SetAudioAction(std::function<void()> audioPause,
                                   std::function<void()> audioResume);
};

}  // namespace sdk
