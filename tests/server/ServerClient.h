#pragma once
// The game's own request code, driven to completion for backend tests: one plain
// request through PlainRequestClient (account or pay rules, the product id and user
// id filled as the clients fill them) and one sealed request through NetClient.

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "net/LoginNetResponseData.h"
#include "net/LoginNetType.h"
#include "net/NetClient.h"
#include "net/NetResponseData.h"
#include "net/PayNetType.h"
#include "net/PlainRequestClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/support/BackendServer.h"

namespace servertest {

constexpr int kProductId = 21025;

struct Host : platform::Component {};

inline bool StepUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    net::NetClient::Http();  // registers the per-frame poll
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::Engine::Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// What came back from a plain request: the envelope decoded by the client's rules.
struct PlainResult {
    int code = -1;
    std::string message;
    int64_t goldCoin = 0;
    nlohmann::json data;  // the payload as decoded; null when none
};

class Client {
  public:
    explicit Client(const testsupport::BackendServer& server) : server_(server) {}

    // The logged-in account id the account client sends as user_id ("" = none).
    std::string userId;

    PlainResult Account(net::LoginNetType type, nlohmann::ordered_json record) {
        return Plain(net::NetRules::Account, net::LoginNetUrls(server_.Url()),
                     static_cast<int>(type), std::move(record));
    }
    PlainResult Pay(net::PayNetType type, nlohmann::ordered_json record) {
        return Plain(net::NetRules::Pay, net::PayNetUrls(server_.Url()), static_cast<int>(type),
                     std::move(record));
    }
    // A sealed request to a path of the account table.
    net::SealedResult Sealed(net::LoginNetType type, const nlohmann::ordered_json& params) {
        std::optional<net::SealedResult> result;
        net::NetClient::PostSealed(net::LoginNetUrls(server_.Url()).at(static_cast<int>(type)),
                                   params, [&](const net::SealedResult& r) { result = r; });
        StepUntil([&] { return result.has_value(); });
        return result.value_or(net::SealedResult{});
    }
    static nlohmann::json Payload(const net::SealedResult& r) {
        return r.ok ? nlohmann::json::parse(r.plain, nullptr, false) : nlohmann::json();
    }

  private:
    PlainResult Plain(net::NetRules rules, std::map<int, std::string> urls, int type,
                      nlohmann::ordered_json record) {
        net::PlainRequestClientDef def;
        def.rules = rules;
        def.urls = std::move(urls);
        def.productId = [] { return kProductId; };
        std::string id = userId;
        def.userId = [id] { return id; };
        def.showLoading = [] {};
        def.hideLoading = [] {};
        net::PlainRequestClient client(def);
        auto body = client.RequestDataToJson(&record);
        auto* host = platform::GameObject::Create("ServerTestHost")->AddComponent<Host>();
        bool done = false;
        std::optional<std::string> bytes;
        host->StartCoroutine(client.DoSendRequest(
            type, body,
            [&](const std::optional<std::string>& b) {
                bytes = b;
                done = true;
            },
            false));
        StepUntil([&] { return done; });
        PlainResult out;
        if (rules == net::NetRules::Account) {
            auto env = client.ByteToResponseData<net::LoginNetResponseData<nlohmann::json>>(bytes);
            out.code = env.code;
            out.message = env.message;
            out.goldCoin = env.goldCoin;
            if (env.dataObject)
                out.data = *env.dataObject;
            else if (env.data.is_boolean())
                out.data = env.data;
        } else {
            auto env = client.ByteToResponseData<net::NetResponseData<nlohmann::json>>(bytes);
            out.code = env.code;
            out.message = env.message;
            if (env.dataObject) out.data = *env.dataObject;
        }
        platform::Destroy(host->gameObject());
        return out;
    }

    const testsupport::BackendServer& server_;
};

}  // namespace servertest
