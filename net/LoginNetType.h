#pragma once
// Request types of the account side and their backend paths. The pay side takes its
// sealed paths (GetPayConfig, GetPayLink, UpLoadData, LoadData) from this table too.

#include <map>
#include <string>
#include <string_view>

namespace net {

enum class LoginNetType {
    Register = 0,
    Login = 1,
    Logout = 2,
    RefreshToken = 3,
    ResetPwd = 4,
    GetSecureCode = 5,
    VistorLogin = 6,
    GetCoin = 7,
    AddCoin = 8,
    GetPayConfig = 9,
    GetPayLink = 10,
    RewardList = 11,
    Claim = 12,
    DeleteAccount = 13,
    UpLoadData = 14,
    LoadData = 15,
    List_History = 16,
};

// Full URL per type under the backend base URL h5TssUrl ("https://host", no slash at
// the end), keyed by the type's code as PlainRequestClientDef::urls expects.
std::map<int, std::string> LoginNetUrls(std::string_view h5TssUrl);

}  // namespace net
