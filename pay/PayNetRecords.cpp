/*
 * Translates the pay records to and from JSON, with one overload per record type that the JSON
 * library finds by argument type. Requests are written as ordered JSON, and answers are read
 * through ResponseReader with pairs of member name and target. Records that contain others rely on
 * the overloads of the inner types, down from PayConfigResp to InitializeKey. LoadGameData is read
 * by hand because its one member may be absent.
 */
#include "pay/PayNetRecords.h"

#include "net/ResponseReader.h"

namespace pay {

using net::ResponseReader;
using nlohmann::ordered_json;

// Assigning j replaces whatever it held, so the basic member has to be added after this has run.
// The same holds for the three request writers below.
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
constexpr const char* kRecord = "a pay record";

}  // namespace

// A member the answer lacks leaves the field's initial value, so a reward without customize reads
// as "diamonds". Names and targets alternate, and a name must stay directly before its own field.
void from_json(const nlohmann::json& j, PayNetReward& r) {
    ResponseReader::TakeAll(j, kRecord, "amount", r.amount, "itemType", r.itemType, "itemCount",
                            r.itemCount, "orderId", r.orderId, "createTime", r.createTime,
                            "customize", r.customize, "iconUrl", r.iconUrl);
}
// Writes the same seven names that from_json above reads, so a stored reward can be read back. A
// renamed member has to change in both.
void to_json(nlohmann::json& j, const PayNetReward& r) {
    j = {{"amount", r.amount},   {"itemType", r.itemType},     {"itemCount", r.itemCount},
         {"orderId", r.orderId}, {"createTime", r.createTime}, {"customize", r.customize},
         {"iconUrl", r.iconUrl}};
}
void from_json(const nlohmann::json& j, PayNetGetRewardList& r) {
    ResponseReader::TakeAll(j, kRecord, "rewards", r.rewards);
}
void from_json(const nlohmann::json& j, PayNetGetClaim& r) {
    ResponseReader::TakeAll(j, kRecord, "claim_rewards", r.claim_rewards, "rewardTotal",
                            r.rewardTotal);
}
// An answer without configVersion keeps the initial -1, the same value that says the client's copy
// is current.
void from_json(const nlohmann::json& j, SetCustomizeConfiCallBack& r) {
    ResponseReader::TakeAll(j, kRecord, "configKey", r.configKey, "configVersion", r.configVersion,
                            "configVal", r.configVal, "id", r.id, "merchantAppId", r.merchantAppId);
}
void from_json(const nlohmann::json& j, SetCustomizeConfigCallBack& r) {
    ResponseReader::TakeAll(j, kRecord, "data", r.data);
}

void from_json(const nlohmann::json& j, InitializeKey& r) {
    ResponseReader::TakeAll(j, kRecord, "h5_host", r.h5_host, "host", r.host);
}
void from_json(const nlohmann::json& j, ChannelInfo& r) {
    ResponseReader::TakeAll(j, kRecord, "channel_code", r.channel_code, "channel_function",
                            r.channel_function, "initialize_key", r.initialize_key,
                            "attribution_code", r.attribution_code);
}
void from_json(const nlohmann::json& j, Attributions& r) {
    ResponseReader::TakeAll(j, kRecord, "attribution", r.attribution, "icon", r.icon,
                            "channel_infos", r.channel_infos, "desc", r.desc, "sort", r.sort);
}
void from_json(const nlohmann::json& j, PayConfigResp& r) {
    ResponseReader::TakeAll(j, kRecord, "pay_list", r.pay_list, "original_pay_list",
                            r.original_pay_list, "h5_version", r.h5_version, "attributions",
                            r.attributions, "interface_version", r.interface_version);
}
void from_json(const nlohmann::json& j, PayLinkResp& r) {
    ResponseReader::TakeAll(j, kRecord, "ks", r.ks, "link", r.link);
}
void from_json(const nlohmann::json& j, Wallet& r) {
    ResponseReader::TakeAll(j, kRecord, "gem", r.gem);
}
void from_json(const nlohmann::json& j, ClientData& r) {
    ResponseReader::TakeAll(j, kRecord, "wallet", r.wallet);
}
void from_json(const nlohmann::json& j, LoadGameData& r) {
    ResponseReader::RequireObject(j, kRecord);
    auto it = j.find("clientData");
    // {} and {"clientData":null} both leave clientData unset, which tells the caller that no
    // balance exists. {"clientData":{}} is different: it sets the record, with the wallet at its
    // default of 0 gems. The early return does not clear r, so callers pass a fresh record.
    if (it == j.end() || it->is_null()) return;
    ClientData data;
    from_json(*it, data);
    r.clientData = data;
}

void to_json(ordered_json& j, const PayConfigResp& r) {
    // Started as an array so that a configuration without groups is written as [] and not as null.
    // The channel list inside each group is started the same way.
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
        // The pairs in braces form one object, appended as a single element. The names repeat
        // those the from_json overloads read, so the written text decodes to the same
        // configuration.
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
