#pragma once
// The bridge to a native Android SDK object, over the engine's Java interop.
// Each call invokes the Java method named by the bridge description on the native
// bridge object, arguments boxed in the order of the IBridge operation; callbacks
// come back through an AndroidCall receiver. Mgr does not select this bridge (the
// built-in one answers in its place); it exists so the encoding is fixed.
// Interop failures (platform::NativeError) reach the caller.

#include <memory>

#include "platform/services/NativeInterop.h"
#include "sdk/AndroidCall.h"
#include "sdk/IBridge.h"

namespace sdk {

class AndroidBridge : public IBridge {
  public:
    // Reads the description, finds the native bridge object and hands it the
    // receiver (Set("game", 0, false, "", receiver)). Throws platform::NativeError
    // when the description is unreadable or the native side lacks a part.
    static std::unique_ptr<AndroidBridge> Create(platform::NativeInterop& interop);

    std::string TypeName() const override { return "AndroidBridge"; }

    void On(std::string_view key, int intValue, std::string_view strValue) override;
    void Do(std::string_view key, int intValue, bool boolValue, std::string_view strValue) override;
    bool Is(std::string_view key, int intValue, std::string_view strValue) override;
    bool Jump(std::string_view key, std::string_view strValue, int intValue) override;
    void Set(std::string_view key, int intValue, bool boolValue, std::string_view strValue,
             const SdkObject& anyObject) override;
    int GetInt(std::string_view key, int intValue, std::string_view strValue) override;
    std::string GetString(std::string_view key, int intValue, std::string_view strValue) override;
    int64_t GetLong(std::string_view key, int intValue, std::string_view strValue) override;
    float GetFloat(std::string_view key, int intValue, std::string_view strValue) override;
    double GetDouble(std::string_view key, int intValue, std::string_view strValue) override;
    SdkObject GetObject(std::string_view key, int intValue, std::string_view strValue) override;

    const platform::NativeObjectPtr& nativeBridgeObject() const { return _nativeBridgeObject; }
    const std::shared_ptr<AndroidCall>& call() const { return call_; }

    BridgeActions& Actions() override { return call_->Actions(); }

  private:
    explicit AndroidBridge(platform::NativeInterop& interop) : interop_(interop) {}
    platform::NativeValue Call(const std::string& method, std::vector<platform::NativeValue> args,
                               platform::NativeType result);

    platform::NativeInterop& interop_;
    platform::NativeObjectPtr _nativeBridgeObject;
    std::shared_ptr<AndroidCall> call_;
};

}  // namespace sdk
