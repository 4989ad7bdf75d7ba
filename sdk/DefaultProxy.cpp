/*
 * Supplies the values in which this bridge differs from its base: test switches turned on, and
 * name, header and configuration texts read straight from the settings. The inherited key handlers
 * reach them through virtual calls, so they answer from this class's table.
 */
#include "sdk/DefaultProxy.h"

#include "platform/engine/Config.h"
#include "sdk/TestJsonTable.h"

namespace sdk {
using nlohmann::ordered_json;

const ordered_json& DefaultProxy::TestConfig() {
    static const ordered_json config{{"log", true}, {"testmode", true}, {"adtest", true}};
    return config;
}

namespace {
// Built on first use and separate from the other bridges' tables. With these defaults the
// inherited AllowGameFun is true: lucky_gold_switch is 2, but game_gold_switch is 1.
TestJsonTable& Table() {
    static TestJsonTable table("sdk::DefaultProxy", ordered_json{{"fun_rate_switch", 1},
                                                                 {"lucky_gold_switch", 2},
                                                                 {"audit_mode_switch", 2},
                                                                 {"lucky_gift_switch", 1},
                                                                 {"game_gold_switch", 1}});
    return table;
}
}  // namespace

const ordered_json& DefaultProxy::GetTestJson() {
    return Table().Get();
}

void DefaultProxy::SetTestJson(const ordered_json& testJson) {
    Table().Set(testJson);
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
