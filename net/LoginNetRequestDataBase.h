#pragma once
// What every plain request record carries besides its own members. The client fills
// both on every send (PlainRequestClient::RequestDataToJson); a record derives from
// this and brings its own to_json for its own members.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace net {

struct LoginNetRequestDataBase {
    // Replaced on every send by {"product_id": <product id>}.
    nlohmann::ordered_json basic = nlohmann::ordered_json::object();
    // The logged-in account id (account client only); unset is sent as null.
    std::optional<std::string> user_id;
};

}  // namespace net
