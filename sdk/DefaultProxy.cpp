#include "sdk/DefaultProxy.h"

#include <optional>

#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"

namespace sdk {
namespace {

using nlohmann::ordered_json;

std::optional<ordered_json>& TestJsonSlot() {
    static std::optional<ordered_json> slot;
    return slot;
}

const platform::ClassState::Registrar kReset("sdk::DefaultProxy", [] { TestJsonSlot().reset(); });

}  // namespace

const ordered_json& DefaultProxy::TestConfig() {
    static const ordered_json config{{"log", true}, {"testmode", true}, {"adtest", true}};
    return config;
}

const ordered_json& DefaultProxy::GetTestJson() {
    if (!TestJsonSlot())
        TestJsonSlot() = ordered_json{{"fun_rate_switch", 1},
                                      {"lucky_gold_switch", 2},
                                      {"audit_mode_switch", 2},
                                      {"lucky_gift_switch", 1},
                                      {"game_gold_switch", 1}};
    return *TestJsonSlot();
}

void DefaultProxy::SetTestJson(const ordered_json& testJson) {
    TestJsonSlot() = testJson;
}

std::string DefaultProxy::AppName() const {
    return platform::Config::GetString("game.sdk.placeholder_app_name");
}

std::string DefaultProxy::HeaderText() const {
    return platform::Config::GetString("game.sdk_default.header_json");
}

std::string DefaultProxy::ConfigText() const {
    return platform::Config::GetString("game.sdk_default.config_json");
}

}  // namespace sdk
