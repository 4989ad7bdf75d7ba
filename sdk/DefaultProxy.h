#pragma once
// A variant of the built-in bridge with the test switches on and literal
// configuration documents (settings [game.sdk_default]); it never opens a page.

#include <memory>

#include "sdk/FixedAndroidProxy.h"

namespace sdk {

class DefaultProxy : public FixedAndroidProxy {
  public:
    static std::unique_ptr<DefaultProxy> Create() { return std::make_unique<DefaultProxy>(); }

    std::string TypeName() const override { return "DefaultProxy"; }

    static const nlohmann::ordered_json& TestConfig();
    static const nlohmann::ordered_json& GetTestJson();
    static void SetTestJson(const nlohmann::ordered_json& testJson);

  protected:
    const nlohmann::ordered_json& TestConfigOfClass() const override { return TestConfig(); }
    const nlohmann::ordered_json& TestJsonOfClass() const override { return GetTestJson(); }
    std::string AppName() const override;
    std::string HeaderText() const override;
    std::string ConfigText() const override;
    bool OpensPages() const override { return false; }
};

}  // namespace sdk
