#pragma once
// What every bridge to the native SDK offers: the eleven call operations, the
// registration of the eleven callback types, and five iOS hooks (which do
// nothing unless a bridge to the iOS SDK overrides them).
// A bridge answers keys it does not know with the no-value defaults of SdkConst.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/BridgeActions.h"
#include "sdk/SdkAction.h"

namespace sdk {

class IBridge {
  public:
    virtual ~IBridge() = default;

    // The bridge's type name, as logged at start-up.
    virtual std::string TypeName() const = 0;

    virtual void On(std::string_view key, int intValue, std::string_view strValue) = 0;
    virtual void Do(std::string_view key, int intValue, bool boolValue,
                    std::string_view strValue) = 0;
    virtual bool Is(std::string_view key, int intValue, std::string_view strValue) = 0;
    virtual bool Jump(std::string_view key, std::string_view strValue, int intValue) = 0;
    virtual void Set(std::string_view key, int intValue, bool boolValue, std::string_view strValue,
                     const SdkObject& anyObject) = 0;
    virtual int GetInt(std::string_view key, int intValue, std::string_view strValue) = 0;
    virtual std::string GetString(std::string_view key, int intValue,
                                  std::string_view strValue) = 0;
    virtual int64_t GetLong(std::string_view key, int intValue, std::string_view strValue) = 0;
    virtual float GetFloat(std::string_view key, int intValue, std::string_view strValue) = 0;
    virtual double GetDouble(std::string_view key, int intValue, std::string_view strValue) = 0;
    virtual SdkObject GetObject(std::string_view key, int intValue, std::string_view strValue) = 0;

    // Registers a callback (any SdkAction type) or removes its first equal entry.
    template <class A>
    void addAction(const A& action) {
        Actions().Add(action);
    }
    template <class A>
    void removeAction(const A& action) {
        Actions().Remove(action);
    }

    virtual void IOS_SetIsHideIdfaReward(std::function<bool()> /*isHide*/) {}
    virtual void IOS_SetIdfaRewardCallback(std::function<void(int)> /*callback*/) {}
    virtual void IOS_SetIDFACallback(std::function<void()> /*callback*/) {}
    virtual void IOS_SetAddTipsCallback(std::function<void(const std::string&)> /*callback*/) {}
    virtual void IOS_SetAudioAction(std::function<void()> /*audioPause*/,
                                    std::function<void()> /*audioResume*/) {}

    // The lists the native side calls back through.
    virtual BridgeActions& Actions() = 0;
};

}  // namespace sdk
