#pragma once
// The fallback bridge when the built-in one cannot be created: everything off,
// empty documents. Ads still call their callbacks back, but a full-screen show
// reports failure; it never opens a page.

#include <memory>

#include "sdk/FixedAndroidProxy.h"

namespace sdk {

class EmptyProxy : public FixedAndroidProxy {
  public:
    static std::unique_ptr<EmptyProxy> Create() { return std::make_unique<EmptyProxy>(); }

    std::string TypeName() const override { return "EmptyProxy"; }

    static const nlohmann::ordered_json& TestConfig();
    static const nlohmann::ordered_json& GetTestJson();
    static void SetTestJson(const nlohmann::ordered_json& testJson);

  protected:
    const nlohmann::ordered_json& TestConfigOfClass() const override { return TestConfig(); }
    const nlohmann::ordered_json& TestJsonOfClass() const override { return GetTestJson(); }
    std::string AppName() const override;
    std::string HostText() const override { return ""; }
    std::string HeaderText() const override { return ""; }
    std::string ConfigText() const override { return ""; }
    bool AllowGameFun() const override { return false; }
    bool ShowOrLoadAnswer() const override { return false; }
    bool OpensPages() const override { return false; }
};

}  // namespace sdk
