#include "pay/PayNetRecords.h"

#include "net/ResponseReader.h"

namespace pay {

using net::ResponseReader;
using nlohmann::ordered_json;

void to_json(ordered_json& j, const PayNetPostRewardList& r) {
    j = {{"uuid", r.uuid}, {"userId", r.userId}};
}
void to_json(ordered_json& j, const PayNetPostClaim& r) {
    j = {{"rewardOrderIds", r.rewardOrderIds}, {"userId", r.userId}};
}
void to_json(ordered_json& j, const GetCustomizeConfig& r) {
    j = {{"configKey", r.configKey}, {"configVersion", r.configVersion}};
}
void to_json(ordered_json& j, const SetCustomizeConfig& r) {
    j = {
        {"configKey", r.configKey}, {"configVersion", r.configVersion}, {"configVal", r.configVal}};
}

namespace {

// Payloads and their parts must be objects; Take refuses members of another type.
void RequireObject(const nlohmann::json& j) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "a pay record must be an object", nullptr);
}

}  // namespace

void from_json(const nlohmann::json& j, PayNetReward& r) {
    RequireObject(j);
    ResponseReader::Take(j, "amount", r.amount);
    ResponseReader::Take(j, "itemType", r.itemType);
    ResponseReader::Take(j, "itemCount", r.itemCount);
    ResponseReader::Take(j, "orderId", r.orderId);
    ResponseReader::Take(j, "createTime", r.createTime);
    ResponseReader::Take(j, "customize", r.customize);
    ResponseReader::Take(j, "iconUrl", r.iconUrl);
}
void to_json(nlohmann::json& j, const PayNetReward& r) {
    j = {{"amount", r.amount},   {"itemType", r.itemType},     {"itemCount", r.itemCount},
         {"orderId", r.orderId}, {"createTime", r.createTime}, {"customize", r.customize},
         {"iconUrl", r.iconUrl}};
}
void from_json(const nlohmann::json& j, PayNetGetRewardList& r) {
    RequireObject(j);
    ResponseReader::Take(j, "rewards", r.rewards);
}
void from_json(const nlohmann::json& j, PayNetGetClaim& r) {
    RequireObject(j);
    ResponseReader::Take(j, "claim_rewards", r.claim_rewards);
    ResponseReader::Take(j, "rewardTotal", r.rewardTotal);
}
void from_json(const nlohmann::json& j, SetCustomizeConfiCallBack& r) {
    RequireObject(j);
    ResponseReader::Take(j, "configKey", r.configKey);
    ResponseReader::Take(j, "configVersion", r.configVersion);
    ResponseReader::Take(j, "configVal", r.configVal);
    ResponseReader::Take(j, "id", r.id);
    ResponseReader::Take(j, "merchantAppId", r.merchantAppId);
}
void from_json(const nlohmann::json& j, SetCustomizeConfigCallBack& r) {
    RequireObject(j);
    ResponseReader::Take(j, "data", r.data);
}

void from_json(const nlohmann::json& j, InitializeKey& r) {
    RequireObject(j);
    ResponseReader::Take(j, "h5_host", r.h5_host);
    ResponseReader::Take(j, "host", r.host);
}
void from_json(const nlohmann::json& j, ChannelInfo& r) {
    RequireObject(j);
    ResponseReader::Take(j, "channel_code", r.channel_code);
    ResponseReader::Take(j, "channel_function", r.channel_function);
    ResponseReader::Take(j, "initialize_key", r.initialize_key);
    ResponseReader::Take(j, "attribution_code", r.attribution_code);
}
void from_json(const nlohmann::json& j, Attributions& r) {
    RequireObject(j);
    ResponseReader::Take(j, "attribution", r.attribution);
    ResponseReader::Take(j, "icon", r.icon);
    ResponseReader::Take(j, "channel_infos", r.channel_infos);
    ResponseReader::Take(j, "desc", r.desc);
    ResponseReader::Take(j, "sort", r.sort);
}
void from_json(const nlohmann::json& j, PayConfigResp& r) {
    RequireObject(j);
    ResponseReader::Take(j, "pay_list", r.pay_list);
    ResponseReader::Take(j, "original_pay_list", r.original_pay_list);
    ResponseReader::Take(j, "h5_version", r.h5_version);
    ResponseReader::Take(j, "attributions", r.attributions);
    ResponseReader::Take(j, "interface_version", r.interface_version);
}
void from_json(const nlohmann::json& j, PayLinkResp& r) {
    RequireObject(j);
    ResponseReader::Take(j, "ks", r.ks);
    ResponseReader::Take(j, "link", r.link);
}
void from_json(const nlohmann::json& j, Wallet& r) {
    RequireObject(j);
    ResponseReader::Take(j, "gem", r.gem);
}
void from_json(const nlohmann::json& j, ClientData& r) {
    RequireObject(j);
    ResponseReader::Take(j, "wallet", r.wallet);
}
void from_json(const nlohmann::json& j, LoadGameData& r) {
    RequireObject(j);
    auto it = j.find("clientData");
    if (it == j.end() || it->is_null()) return;
    ClientData data;
    from_json(*it, data);
    r.clientData = data;
}

void to_json(ordered_json& j, const PayConfigResp& r) {
    ordered_json groups = ordered_json::array();
    for (const Attributions& a : r.attributions) {
        ordered_json channels = ordered_json::array();
        for (const ChannelInfo& c : a.channel_infos)
            channels.push_back(
                {{"channel_code", c.channel_code},
                 {"channel_function", c.channel_function},
                 {"initialize_key",
                  {{"h5_host", c.initialize_key.h5_host}, {"host", c.initialize_key.host}}},
                 {"attribution_code", c.attribution_code}});
        groups.push_back({{"attribution", a.attribution},
                          {"icon", a.icon},
                          {"channel_infos", channels},
                          {"desc", a.desc},
                          {"sort", a.sort}});
    }
    j = {{"pay_list", r.pay_list},
         {"original_pay_list", r.original_pay_list},
         {"h5_version", r.h5_version},
         {"attributions", groups},
         {"interface_version", r.interface_version}};
}

}  // namespace pay
