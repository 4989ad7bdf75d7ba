#pragma once
// The answer envelope of the account client. Filled by
// PlainRequestClient::ByteToResponseData; a request that got no answer reads code -1.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace net {

template <class T>
struct LoginNetResponseData {
    using Payload = T;

    nlohmann::json data;          // the payload as sent (object, string or boolean)
    std::optional<T> dataObject;  // the decoded payload; empty when absent or undecodable
    int32_t code = -1;            // 200 = success; -1 = no answer
    std::string description;
    std::string message;
    int64_t timestamp = 0;  // server time, not read
    int64_t goldCoin = 0;   // coin balance where the server sends one

    bool isSuccess() const { return code == 200; }
    bool isRejectLogin() const { return code == 1002501 || code == 1002502 || code == 1002503; }
    bool isForceLogin() const { return code == 1002203; }
    bool isEmailOrPwdError() const {
        return !isRejectLogin() && !isForceLogin() && !message.empty();
    }
};

}  // namespace net
