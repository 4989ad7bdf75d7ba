#pragma once
// The records of the pay service: what each plain request sends (besides the basic
// member every record carries, net::LoginNetRequestDataBase) and what each answer's
// payload holds, and the answers of the sealed pay requests. Request members go out
// in the order written here.
//
// Answers: missing members read as their defaults; a member of another type makes
// the payload undecodable (a plain envelope then has no dataObject, a sealed
// request reports failure).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/LoginNetRequestDataBase.h"

namespace pay {

// --- plain requests (PayNetType)

// RewardList and List_History.
struct PayNetPostRewardList : net::LoginNetRequestDataBase {
    std::string uuid;    // the advertising id of the SDK
    int32_t userId = 0;  // the account id read as a decimal integer
};

struct PayNetPostClaim : net::LoginNetRequestDataBase {
    std::vector<std::string> rewardOrderIds;
    int32_t userId = 0;
};

struct GetCustomizeConfig : net::LoginNetRequestDataBase {
    std::string configKey;
    int32_t configVersion = -1;  // the version held; -1: none
};

struct SetCustomizeConfig : net::LoginNetRequestDataBase {
    std::string configKey;
    int32_t configVersion = 0;
    std::string configVal;
};

void to_json(nlohmann::ordered_json& j, const PayNetPostRewardList& r);
void to_json(nlohmann::ordered_json& j, const PayNetPostClaim& r);
void to_json(nlohmann::ordered_json& j, const GetCustomizeConfig& r);
void to_json(nlohmann::ordered_json& j, const SetCustomizeConfig& r);

// --- plain answers

// One recharge reward the server recorded for the account (a mail of the history).
struct PayNetReward {
    float amount = 0;        // the recharge in US dollars
    int32_t itemType = 0;    // 1 gems, 2 medals
    int32_t itemCount = 0;   // how many
    std::string orderId;     // the server's order
    std::string createTime;  // milliseconds since 1970, decimal text
    std::string customize = "diamonds";
    std::string iconUrl;
};

struct PayNetGetRewardList {
    std::vector<PayNetReward> rewards;
};

struct PayNetGetClaim {
    std::vector<PayNetReward> claim_rewards;  // the rewards this claim took
    float rewardTotal = 0;
};

// The answer of Get.
struct SetCustomizeConfiCallBack {
    std::string configKey;
    int32_t configVersion = -1;  // -1: the client's copy is current (configVal empty)
    std::string configVal;
    int32_t id = 0;
    std::string merchantAppId;
};

// The answer of Set.
struct SetCustomizeConfigCallBack {
    std::string data;
};

void from_json(const nlohmann::json& j, PayNetReward& r);
void to_json(nlohmann::json& j, const PayNetReward& r);
void from_json(const nlohmann::json& j, PayNetGetRewardList& r);
void from_json(const nlohmann::json& j, PayNetGetClaim& r);
void from_json(const nlohmann::json& j, SetCustomizeConfiCallBack& r);
void from_json(const nlohmann::json& j, SetCustomizeConfigCallBack& r);

// --- sealed answers

// Where a payment channel's pages and icons live.
struct InitializeKey {
    std::string h5_host;  // host of the channel's pages and icons, without scheme
    std::string host;
};

struct ChannelInfo {
    std::string channel_code;  // sent back in the pay link request
    int32_t channel_function = 0;
    InitializeKey initialize_key;
    int32_t attribution_code = 0;
};

// A group of payment channels with one label and icon.
struct Attributions {
    int32_t attribution = 0;
    std::string icon;  // path of the group's icon on the channel host ("/pay/icons/card.png")
    std::vector<ChannelInfo> channel_infos;
    std::string desc;  // the label shown
    int32_t sort = 0;
};

struct PayConfigResp {
    std::string pay_list;
    std::string original_pay_list;
    std::string h5_version;
    std::vector<Attributions> attributions;
    std::string interface_version;
};

struct PayLinkResp {
    std::string ks;    // the order
    std::string link;  // address of the payment page
};

struct Wallet {
    int32_t gem = 0;
};

struct ClientData {
    Wallet wallet;
};

struct LoadGameData {
    std::optional<ClientData> clientData;  // absent: the server holds no game data
};

void from_json(const nlohmann::json& j, InitializeKey& r);
void from_json(const nlohmann::json& j, ChannelInfo& r);
void from_json(const nlohmann::json& j, Attributions& r);
void from_json(const nlohmann::json& j, PayConfigResp& r);
void from_json(const nlohmann::json& j, PayLinkResp& r);
void from_json(const nlohmann::json& j, Wallet& r);
void from_json(const nlohmann::json& j, ClientData& r);
void from_json(const nlohmann::json& j, LoadGameData& r);
// The pay configuration as the pay link request copies it (and the call tool prints).
void to_json(nlohmann::ordered_json& j, const PayConfigResp& r);

}  // namespace pay
