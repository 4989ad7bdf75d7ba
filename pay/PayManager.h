#pragma once
// The sealed requests of the pay side (net::NetClient::PostWithUrl): the pay
// configuration, the pay link, and the load and upload of the player's game data
// (the gem balance). Paths come from the account table (net::LoginNetType) under the
// backend of ParamConfigs; the product id is the game configuration's.
//
// Calling rules: main thread only. Each call returns at once; its callback runs in a
// later frame, with ok = false (and empty records) for every failure. No request
// opens a page: callers that want the loading page open and close it.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "pay/PayNetRecords.h"
#include "pay/PaymentComponentData.h"

namespace pay {

// Fixed values of the pay requests.
struct PayConfig {
    static constexpr int VersionCode = 1;
    static constexpr const char* Platform = "approval";
    static constexpr const char* Currency = "USD";
    static constexpr const char* OrderType = "RECHARGE";
    // Stand-ins for the device's identity and address, which the game does not send:
    // the settings pay.placeholder_device_id and pay.connection_ip.
    static std::string PlaceholderDeviceId();
    static std::string ConnectionIp();
};

class PayManager {
  public:
    using OnPayConfig = std::function<void(bool ok, const PayConfigResp& resp)>;
    using OnPayLink = std::function<void(bool ok, const PayLinkResp& resp)>;

    static void GetPayConfig(OnPayConfig callback);
    // amount: the price text; type: the order type; channelName: the channel's code.
    static void GetPayLink(const PaymentComponentData& paymentComponentData,
                           const std::string& amount, const std::string& type,
                           const std::string& channelName, const PayConfigResp& resp,
                           OnPayLink callback);
    // The server's game data of the logged-in account.
    static void LoadData(std::function<void(bool ok, const LoadGameData& data)> callback);
    // Replaces the server's gem balance; the answer is only logged. done (may be
    // null) hears whether the server took it.
    static void UpLoadData(int gem, std::function<void(bool ok)> done = {});

    // The parameter maps as sent, members in order (the call tool and tests read them).
    static nlohmann::ordered_json PayConfigParams();
    static nlohmann::ordered_json PayLinkParams(const PaymentComponentData& data,
                                                const std::string& amount, const std::string& type,
                                                const std::string& channelName,
                                                const PayConfigResp& resp);
    static nlohmann::ordered_json LoadDataParams();
    static nlohmann::ordered_json UpLoadDataParams(int gem);
    // Full URL of a sealed pay request.
    static std::string Url(int loginNetType);
};

}  // namespace pay
