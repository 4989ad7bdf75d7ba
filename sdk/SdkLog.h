#pragma once
// The SDK layer's log. Every line starts with "UBridge:" followed by the pieces'
// texts with no separator. Nothing is written unless the call is forced
// (isForceLog) or the SDK test log switch (SdkTest::NeedLog) is on.
//
//   SdkLog::Log("[On]--", key, "--", intValue);      // ordinary line, gated
//   SdkLog::LogWarning(true, "clazz: ", text);       // forced warning
//
// A first argument of type bool is the force flag. Texts of pieces: booleans
// "True"/"False", numbers in their shortest form (-1.0f gives "-1"), objects by
// their text or "null". On iOS ordinary lines go to the native side ("PrintLog");
// when that fails they fall back to the engine's log. Logging never throws.
// Safe from any thread.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/NumberFormat.h"
#include "sdk/SdkAction.h"

namespace sdk {

class SdkLog {
  public:
    static constexpr std::string_view LogTag = "UBridge:";

    template <class... P>
    static void Log(const P&... pieces) {
        if (Enabled(false)) WriteInfo(makeMsg(pieces...));
    }
    template <class... P>
    static void Log(bool isForceLog, const P&... pieces) {
        if (Enabled(isForceLog)) WriteInfo(makeMsg(pieces...));
    }
    template <class... P>
    static void LogWarning(const P&... pieces) {
        if (Enabled(false)) WriteWarning(makeMsg(pieces...));
    }
    template <class... P>
    static void LogWarning(bool isForceLog, const P&... pieces) {
        if (Enabled(isForceLog)) WriteWarning(makeMsg(pieces...));
    }
    template <class... P>
    static void LogError(const P&... pieces) {
        if (Enabled(false)) WriteError(makeMsg(pieces...));
    }
    template <class... P>
    static void LogError(bool isForceLog, const P&... pieces) {
        if (Enabled(isForceLog)) WriteError(makeMsg(pieces...));
    }

    // "UBridge:" followed by every piece's text.
    template <class... P>
    static std::string makeMsg(const P&... pieces) {
        std::string msg(LogTag);
        (msg.append(Text(pieces)), ...);
        return msg;
    }

    static std::string Text(std::string_view s) { return std::string(s); }
    static std::string Text(const char* s) { return s ? std::string(s) : std::string("null"); }
    static std::string Text(const std::string& s) { return s; }
    static std::string Text(bool b) { return b ? "True" : "False"; }
    static std::string Text(char c) { return std::string(1, c); }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) static std::string Text(T v) {
        return std::to_string(v);
    }
    static std::string Text(float v) { return core::NumberFormat::General(v); }
    static std::string Text(double v) { return core::NumberFormat::General(v); }
    static std::string Text(const SdkObject& o);

  private:
    static bool Enabled(bool isForceLog);
    static void WriteInfo(const std::string& msg);
    static void WriteWarning(const std::string& msg);
    static void WriteError(const std::string& msg);
};

}  // namespace sdk
