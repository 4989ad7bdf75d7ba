#pragma once
// The game's window on the native SDK's A/B values and its network time: typed
// A/B reads with caller defaults, the cached allow-game-fun switch, and listeners
// told (on the main thread) when A/B values have arrived or the server time is known.
//
// The SDK's no-value defaults double as "absent": an A/B int of -1, a float of
// -1.0 or an empty string reads as the caller's default.
// Main thread, except OnAction (any thread; it queues its work).

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/SdkAction.h"

namespace sdk {

class SdkAb {
  public:
    static constexpr std::string_view FUN_RATE_SWITCH = "fun_rate_switch";
    static constexpr std::string_view FUNC_STATUS = "func_status";

    // Registers the A/B callback with the bridge once, then reads allowGameFun.
    static void Init();
    static void UpdateAllowGameFun();
    static bool AllowGameFun();

    static std::string GetAbStringValue(std::string_view key, std::string_view defaultValue);
    static int GetAbIntValue(std::string_view key, int defaultValue);
    static float GetAbFloatValue(std::string_view key, float defaultValue);
    // false when the SDK has no value.
    static bool GetAbBooleanValue(std::string_view key);
    static bool IsRateOpen();

    // True once the server-time callback has been seen; before, the bridge's answer.
    static bool HadInitNtpTime();
    // Server time, milliseconds since 1970-01-01 00:00 UTC.
    static int64_t GetCurrentNtpTime();

    static void AddAbListener(const Action& cb);
    static void RemoveAbListener(const Action& cb);
    static void AddNtpListener(const Action& cb);
    static void RemoveNtpListener(const Action& cb);

    // The bridge callback: queues the handling of "ab_onSuccess" and
    // "ab_onCurrentServerTime" (keys compared ignoring case) to the main thread.
    static void OnAction(const std::string& key, int intValue, const std::string& strValue);
};

}  // namespace sdk
