#pragma once
// The answer envelope of the pay client (its WebPayManager::NetResponseData). Filled by
// PlainRequestClient::ByteToResponseData; a request that got no answer reads code -1.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace net {

template <class T>
struct NetResponseData {
    using Payload = T;

    nlohmann::json data;          // the payload as sent
    std::optional<T> dataObject;  // the decoded payload; empty when absent or undecodable
    int32_t code = -1;            // 200 = success; -1 = no answer
    std::string description;
    std::string message;
    int64_t timestamp = 0;  // server time, not read

    bool isSuccess() const { return code == 200; }
};

}  // namespace net
