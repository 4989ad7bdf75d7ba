#pragma once
// The eleven callback types through which the native side calls the game, one per
// bridge method, and SdkObject, the "any object" argument and result of the bridge.
// An empty optional (or a null string) means "no answer"; the next callback is asked.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/NativeInterop.h"
#include "sdk/Callback.h"

namespace sdk {

// none (monostate), a plain value, or an object of the native runtime.
using SdkObject = platform::NativeValue;

using OnAction = Callback<void(const std::string& key, int intValue, const std::string& strValue)>;
using DoAction = Callback<void(const std::string& key, int intValue, bool boolValue,
                               const std::string& strValue)>;
using IsAction = Callback<std::optional<bool>(const std::string& key, int intValue,
                                              const std::string& strValue)>;
// Note the order: string before int, as the bridge's Jump.
using JumpAction = Callback<std::optional<bool>(const std::string& key, const std::string& strValue,
                                                int intValue)>;
using SetAction = Callback<void(const std::string& key, int intValue, bool boolValue,
                                const std::string& strValue, const SdkObject& anyObject)>;
using GetIntAction =
    Callback<std::optional<int>(const std::string& key, int intValue, const std::string& strValue)>;
using GetStringAction = Callback<std::optional<std::string>(const std::string& key, int intValue,
                                                            const std::string& strValue)>;
using GetLongAction = Callback<std::optional<int64_t>(const std::string& key, int intValue,
                                                      const std::string& strValue)>;
using GetFloatAction = Callback<std::optional<float>(const std::string& key, int intValue,
                                                     const std::string& strValue)>;
using GetDoubleAction = Callback<std::optional<double>(const std::string& key, int intValue,
                                                       const std::string& strValue)>;
// A none object means no answer.
using GetObjectAction =
    Callback<SdkObject(const std::string& key, int intValue, const std::string& strValue)>;

// Callbacks without arguments (listeners of the A/B layer and the like).
using Action = Callback<void()>;

}  // namespace sdk
