#pragma once
// The built-in bridge with fixed answers in place of the ones built from the
// game configuration, in two presets that differ only in their values:
// - DefaultProxy: the test switches on and literal configuration documents
//   (settings [game.sdk_default]);
// - EmptyProxy: the fallback when the built-in bridge cannot be created:
//   everything off and empty documents. Ads still call their callbacks back,
//   but a full-screen show reports failure.
// Neither opens a page. The test configuration and the A/B test table are
// class-wide per preset; SetTestJson replaces a preset's table.

#include <memory>

#include "sdk/FixedAndroidProxy.h"

namespace sdk {

class PresetProxy : public FixedAndroidProxy {
  public:
    enum class Preset { DefaultProxy, EmptyProxy };

    // What a preset answers where the built-in bridge would build an answer.
    struct Values {
        const char* typeName;               // as logged at start-up
        nlohmann::ordered_json testConfig;  // "testConfig"
        nlohmann::ordered_json testJson;    // the A/B table until replaced
        bool host;                          // "host" as the built-in bridge answers it; false: ""
        const char* headerSetting;  // the setting holding the "header" document; nullptr: ""
        const char* configSetting;  // the setting holding "util_getConfigJson"; nullptr: ""
        bool allowGameFun;          // as the built-in bridge reads the table; false: never
        bool showOrLoadAnswer;      // what a full-screen show request returns
    };

    static std::unique_ptr<PresetProxy> Create(Preset preset) {
        return std::make_unique<PresetProxy>(preset);
    }
    explicit PresetProxy(Preset preset) : preset_(preset) {}

    Preset preset() const { return preset_; }
    std::string TypeName() const override { return ValuesOf(preset_).typeName; }

    static const Values& ValuesOf(Preset preset);
    static const nlohmann::ordered_json& TestConfig(Preset preset);
    static const nlohmann::ordered_json& GetTestJson(Preset preset);
    static void SetTestJson(Preset preset, const nlohmann::ordered_json& testJson);

  protected:
    const nlohmann::ordered_json& TestConfigOfClass() const override { return TestConfig(preset_); }
    const nlohmann::ordered_json& TestJsonOfClass() const override { return GetTestJson(preset_); }
    std::string AppName() const override;
    std::string HostText() const override;
    std::string HeaderText() const override;
    std::string ConfigText() const override;
    bool AllowGameFun() const override;
    bool ShowOrLoadAnswer() const override { return ValuesOf(preset_).showOrLoadAnswer; }
    bool OpensPages() const override { return false; }

  private:
    Preset preset_;
};

}  // namespace sdk
