/*
 * Supplies the preset answers that replace those of FixedAndroidProxy. A static array indexed by
 * Preset holds the constants, and a second one holds the replaceable A/B tables that start from
 * them. Both are shared by all proxies of a preset. Header and configuration texts are looked up
 * in the settings on each call.
 */
#include "sdk/PresetProxy.h"

#include "platform/engine/Config.h"
#include "sdk/TestJsonTable.h"

namespace sdk {
namespace {

using nlohmann::ordered_json;
using Preset = PresetProxy::Preset;

// By Preset. Made on first use, as the game's settings may not be read yet at start-up.
const PresetProxy::Values* AllValues() {
    // The order must follow the Preset enum, whose value is the index: DefaultProxy is 0 and
    // EmptyProxy is 1.
    static const PresetProxy::Values values[] = {
        {.typeName = "DefaultProxy",
         .testConfig = {{"log", true}, {"testmode", true}, {"adtest", true}},
         .testJson = {{"fun_rate_switch", 1},
                      {"lucky_gold_switch", 2},
                      {"audit_mode_switch", 2},
                      {"lucky_gift_switch", 1},
                      {"game_gold_switch", 1}},
         .host = true,
         .headerSetting = "game.sdk_default.header_json",
         .configSetting = "game.sdk_default.config_json",
         .allowGameFun = true,
         .showOrLoadAnswer = true},
        {.typeName = "EmptyProxy",
         .testConfig = {{"log", false}, {"testmode", false}, {"adtest", false}},
         .testJson = {{"fun_rate_switch", 0},
                      {"lucky_gold_switch", 0},
                      {"audit_mode_switch", 0},
                      {"lucky_gift_switch", 0},
                      {"game_gold_switch", 0}},
         .host = false,
         .headerSetting = nullptr,
         .configSetting = nullptr,
         .allowGameFun = false,
         .showOrLoadAnswer = false},
    };
    return values;
}

// Uses the same index order as AllValues; the first table is named "sdk::DefaultProxy".
TestJsonTable& Table(Preset preset) {
    static TestJsonTable tables[] = {
        {std::string("sdk::") + AllValues()[0].typeName, AllValues()[0].testJson},
        {std::string("sdk::") + AllValues()[1].typeName, AllValues()[1].testJson},
    };
    return tables[static_cast<int>(preset)];
}

// A null name means the preset has no such document, so no setting is looked up.
std::string SettingOrEmpty(const char* name) {
    return name ? platform::Config::GetString(name) : std::string();
}

}  // namespace

const PresetProxy::Values& PresetProxy::ValuesOf(Preset preset) {
    return AllValues()[static_cast<int>(preset)];
}

const ordered_json& PresetProxy::TestConfig(Preset preset) {
    return ValuesOf(preset).testConfig;
}

// After SetTestJson this differs from ValuesOf(preset).testJson, which keeps the starting table.
const ordered_json& PresetProxy::GetTestJson(Preset preset) {
    return Table(preset).Get();
}

void PresetProxy::SetTestJson(Preset preset, const ordered_json& testJson) {
    Table(preset).Set(testJson);
}

std::string PresetProxy::AppName() const {
    return platform::Config::GetString("game.sdk.placeholder_app_name");
}

std::string PresetProxy::HostText() const {
    // The qualified name selects the base version; a plain HostText() would call this override
    // again without end.
    return ValuesOf(preset_).host ? FixedAndroidProxy::HostText() : std::string();
}

std::string PresetProxy::HeaderText() const {
    return SettingOrEmpty(ValuesOf(preset_).headerSetting);
}

std::string PresetProxy::ConfigText() const {
    return SettingOrEmpty(ValuesOf(preset_).configSetting);
}

bool PresetProxy::AllowGameFun() const {
    // For EmptyProxy the false flag ends the test before the base method is called.
    return ValuesOf(preset_).allowGameFun && FixedAndroidProxy::AllowGameFun();
}

}  // namespace sdk
