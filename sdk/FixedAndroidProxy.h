#pragma once
// The built-in bridge: answers every SDK key inside the process, so the game runs
// without a native SDK. Fixed device facts, the configuration and request header
// documents built from the game configuration, A/B values from a test table, the
// current time, and simulated ads that complete at once: a show request calls the
// registered OnAction callbacks back (shown, ..., closed) before it returns, on the
// caller's thread.
//
// The test configuration and the A/B test table are class-wide per bridge class;
// SetTestJson replaces the table (tests, a developer's override).

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "sdk/IBridge.h"

namespace sdk {

class FixedAndroidProxy : public IBridge {
  public:
    static std::unique_ptr<FixedAndroidProxy> Create();
    FixedAndroidProxy() = default;

    std::string TypeName() const override { return "FixedAndroidProxy"; }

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

    int fullAdTimes = 0;    // full-screen ads shown by this bridge
    int rewardAdTimes = 0;  // rewarded ads shown by this bridge

    static const nlohmann::ordered_json& TestConfig();
    static const nlohmann::ordered_json& GetTestJson();
    static void SetTestJson(const nlohmann::ordered_json& testJson);

    // The configuration JSON ("util_getConfigJson") and the request header JSON
    // ("header") for a game configuration; settings from [game.sdk].
    static std::string BuildConfigJson(const core::GameConfig& config);
    static std::string BuildHeaderJson(const core::GameConfig& config);

    BridgeActions& Actions() override { return actions_; }

  protected:
    // What the other built-in bridges answer differently.
    virtual const nlohmann::ordered_json& TestConfigOfClass() const { return TestConfig(); }
    virtual const nlohmann::ordered_json& TestJsonOfClass() const { return GetTestJson(); }
    virtual std::string AppName() const;
    virtual std::string HostText() const;
    virtual std::string HeaderText() const;
    virtual std::string ConfigText() const;
    virtual bool AllowGameFun() const;
    virtual bool ShowOrLoadAnswer() const { return true; }
    virtual bool OpensPages() const { return true; }

    // Calls every OnAction callback, in list order, with each key in turn.
    void SimulateAd(std::initializer_list<std::string_view> keys, int intValue);

  private:
    void LoadPageAddresses();

    BridgeActions actions_;
    std::string _privacyUrl;
    std::string _termsOfUsUrl;
};

}  // namespace sdk
