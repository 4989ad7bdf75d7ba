/*
 * Builds and sends the four sealed pay requests. Each one takes its address from Url() and its
 * body from a parameter builder, then hands both to the net client with the callback. The builders
 * ask for the account at the time of the call, so a login change shows in the next request.
 * GetPayConfig has to be answered before GetPayLink, because the link request carries members of
 * that answer.
 */
#include "pay/PayManager.h"

#include "core/GameConfig.h"
#include "net/LoginNetType.h"
#include "net/NetClient.h"
#include "pay/ParamConfigs.h"
#include "pay/PayAccount.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"

namespace pay {
namespace {

using net::LoginNetType;
using nlohmann::ordered_json;

int ProductId() {
    return core::GameConfig::instance().ProductId();
}

// The account id as text, or null while logged out.
ordered_json AccountId() {
    // A logged-out player is sent as JSON null in the game data requests, whereas the pay
    // configuration and link requests send the id as an empty string.
    std::string id = PayAccount::LoginId();
    return id.empty() ? ordered_json(nullptr) : ordered_json(id);
}

ordered_json Basic() {
    // The double braces matter: a list of name and value pairs becomes an object, while
    // {"product_id", 7} alone would become a two-element array.
    return {{"product_id", ProductId()}};
}

}  // namespace

std::string PayConfig::PlaceholderDeviceId() {
    return platform::Config::GetString("pay.placeholder_device_id",
                                       "00000000-0000-4000-8000-000000000000");
}

std::string PayConfig::ConnectionIp() {
    return platform::Config::GetString("pay.connection_ip", "192.0.2.1");
}

std::string PayManager::Url(int loginNetType) {
    auto urls = net::LoginNetUrls(ParamConfigs::instance().h5_tss_url);
    auto it = urls.find(loginNetType);
    // A type the table does not hold gives an empty URL instead of an entry made up on the spot,
    // as operator[] would.
    return it == urls.end() ? std::string() : it->second;
}

// ordered_json keeps members in the order they are assigned, so moving a line here changes the
// text that is sent.
ordered_json PayManager::PayConfigParams() {
    ordered_json p;
    p["order_type"] = PayConfig::OrderType;
    p["platform"] = "APPROVAL";
    p["user_id"] = PayAccount::LoginId();
    p["country"] = "US";
    p["media_source"] = "approval";
    p["version_code"] = PayConfig::VersionCode;
    p["os_type"] = "";
    p["email"] = PayAccount::Email();
    p["phone"] = "";
    p["product_id"] = ProductId();
    p["uuid"] = PayConfig::PlaceholderDeviceId();
    p["idfa"] = PayConfig::PlaceholderDeviceId();
    return p;
}

ordered_json PayManager::PayLinkParams(const PaymentComponentData& data, const std::string& amount,
                                       const std::string& type, const std::string& channelName,
                                       const PayConfigResp& resp) {
    ordered_json p;
    p["platform"] = PayConfig::Platform;
    p["product_id"] = ProductId();
    p["amount"] = amount;
    p["order_type"] = type;
    p["currency"] = PayConfig::Currency;
    p["channel"] = channelName;
    // These four values go back just as GetPayConfig delivered them. A default-constructed resp
    // would send them as empty strings.
    p["pay_list"] = resp.pay_list;
    p["original_pay_list"] = resp.original_pay_list;
    p["h5_version"] = resp.h5_version;
    p["interface_version"] = resp.interface_version;
    p["connection_info"] = {{"user_agent", "postman"},
                            {"device_id", ""},
                            {"iP", PayConfig::ConnectionIp()},
                            {"country", "US"},
                            {"media_source", "approval"}};
    p["account_info"] = {{"user_id", PayAccount::LoginId()},
                         {"create_time", "1698740928"},
                         {"role", "PRIVATE"},
                         {"birthday", "1980-12-23"}};
    // The price text goes out twice, here as balance_money and above as amount, and the two have
    // to stay equal.
    p["extend_param"] = {{"uniwebview", 0},     {"theme", "approval_def"},
                         {"language", "en-US"}, {"balance_money", amount},
                         {"bonus_money", 0},    {"tavro_webgl", 1}};
    p["item_type"] = data.itemType;
    p["item_count"] = data.goods;
    return p;
}

ordered_json PayManager::LoadDataParams() {
    return {{"userId", AccountId()}, {"basic", Basic()}};
}

ordered_json PayManager::UpLoadDataParams(int gem) {
    // For account "42" and gem 5 the body starts {"userId":"42","data":{"wallet":{"gem":5}}, and
    // basic follows. The gem value is the whole new balance, not a difference.
    return {{"userId", AccountId()}, {"data", {{"wallet", {{"gem", gem}}}}}, {"basic", Basic()}};
}

void PayManager::GetPayConfig(OnPayConfig callback) {
    net::NetClient::PostWithUrl<PayConfigResp>(Url(static_cast<int>(LoginNetType::GetPayConfig)),
                                               PayConfigParams(), std::move(callback));
}

void PayManager::GetPayLink(const PaymentComponentData& paymentComponentData,
                            const std::string& amount, const std::string& type,
                            const std::string& channelName, const PayConfigResp& resp,
                            OnPayLink callback) {
    net::NetClient::PostWithUrl<PayLinkResp>(
        Url(static_cast<int>(LoginNetType::GetPayLink)),
        PayLinkParams(paymentComponentData, amount, type, channelName, resp), std::move(callback));
}

void PayManager::LoadData(std::function<void(bool ok, const LoadGameData& data)> callback) {
    net::NetClient::PostWithUrl<LoadGameData>(Url(static_cast<int>(LoginNetType::LoadData)),
                                              LoadDataParams(), std::move(callback));
}

void PayManager::UpLoadData(int gem, std::function<void(bool ok)> done) {
    // The answer carries nothing the game uses.
    net::NetClient::PostWithUrl<nlohmann::json>(
        Url(static_cast<int>(LoginNetType::UpLoadData)), UpLoadDataParams(gem),
        [gem, done = std::move(done)](bool ok, const nlohmann::json&) {
            platform::log::Debug("WebPayManager: gem balance " + std::to_string(gem) +
                                 (ok ? " uploaded" : " not uploaded"));
            if (done) done(ok);
        });
}

}  // namespace pay
