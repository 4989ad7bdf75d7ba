/*
 * Supplies the switched-off test configuration and A/B table that the inherited key handlers read
 * through virtual calls. The application name still comes from the settings, while the host,
 * header and configuration texts are overridden as empty.
 */
#include "sdk/EmptyProxy.h"

#include "platform/engine/Config.h"
#include "sdk/TestJsonTable.h"

namespace sdk {
using nlohmann::ordered_json;

const ordered_json& EmptyProxy::TestConfig() {
    static const ordered_json config{{"log", false}, {"testmode", false}, {"adtest", false}};
    return config;
}

namespace {
// With these zeros an A/B boolean query for a listed key is false, because only the number 1
// counts as true.
TestJsonTable& Table() {
    static TestJsonTable table("sdk::EmptyProxy", ordered_json{{"fun_rate_switch", 0},
                                                               {"lucky_gold_switch", 0},
                                                               {"audit_mode_switch", 0},
                                                               {"lucky_gift_switch", 0},
                                                               {"game_gold_switch", 0}});
    return table;
}
}  // namespace

const ordered_json& EmptyProxy::GetTestJson() {
    return Table().Get();
}

void EmptyProxy::SetTestJson(const ordered_json& testJson) {
    Table().Set(testJson);
}

std::string EmptyProxy::AppName() const {
    return platform::Config::GetString("game.sdk.placeholder_app_name");
}

}  // namespace sdk
