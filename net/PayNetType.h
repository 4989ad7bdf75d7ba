#pragma once
// Plain request types of the pay client and their backend paths.

#include <map>
#include <string>
#include <string_view>

namespace net {

enum class PayNetType {
    RewardList = 0,
    Claim = 1,
    List_History = 2,
    Get = 3,
    Set = 4,
};

// Full URL per type under the backend base URL h5TssUrl ("https://host", no slash at
// the end), keyed by the type's code as PlainRequestClientDef::urls expects.
std::map<int, std::string> PayNetUrls(std::string_view h5TssUrl);

}  // namespace net
