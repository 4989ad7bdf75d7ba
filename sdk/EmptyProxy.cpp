#include "sdk/EmptyProxy.h"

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

const platform::ClassState::Registrar kReset("sdk::EmptyProxy", [] { TestJsonSlot().reset(); });

}  // namespace

const ordered_json& EmptyProxy::TestConfig() {
    static const ordered_json config{{"log", false}, {"testmode", false}, {"adtest", false}};
    return config;
}

const ordered_json& EmptyProxy::GetTestJson() {
    if (!TestJsonSlot())
        TestJsonSlot() = ordered_json{{"fun_rate_switch", 0},
                                      {"lucky_gold_switch", 0},
                                      {"audit_mode_switch", 0},
                                      {"lucky_gift_switch", 0},
                                      {"game_gold_switch", 0}};
    return *TestJsonSlot();
}

void EmptyProxy::SetTestJson(const ordered_json& testJson) {
    TestJsonSlot() = testJson;
}

std::string EmptyProxy::AppName() const {
    return platform::Config::GetString("game.sdk.placeholder_app_name");
}

}  // namespace sdk
