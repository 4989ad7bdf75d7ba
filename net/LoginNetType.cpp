/*
 * Turns each LoginNetType into a full URL by putting a fixed path behind one base address, for use
 * as a request client's URL table.
 */
#include "net/LoginNetType.h"

namespace net {

std::map<int, std::string> LoginNetUrls(std::string_view h5TssUrl) {
    const std::string base(h5TssUrl);
    const std::string main = base + "/hpay/sys/";
    const std::string reward = base + "/hpay/reward/";
    // The map is keyed by int, and a scoped enum does not convert to one by itself.
    auto at = [](LoginNetType t) { return static_cast<int>(t); };
    return {
        {at(LoginNetType::Register), main + "register"},
        {at(LoginNetType::Login), main + "login"},
        {at(LoginNetType::Logout), main + "logout"},
        {at(LoginNetType::RefreshToken), main + "token/refresh"},
        {at(LoginNetType::ResetPwd), main + "password/reset"},
        {at(LoginNetType::GetSecureCode), main + "password/find"},
        {at(LoginNetType::VistorLogin), main + "vistorLogin"},
        {at(LoginNetType::GetCoin), base + "/ss-apis/acct/v1.0/extra_user/get_coin"},
        {at(LoginNetType::AddCoin), base + "/ss-apis/acct/v1.0/extra_user/add_coin"},
        {at(LoginNetType::GetPayConfig), base + "/hpay/config"},
        {at(LoginNetType::GetPayLink), base + "/hpay/link"},
        {at(LoginNetType::RewardList), reward + "list"},
        {at(LoginNetType::Claim), reward + "claim"},
        {at(LoginNetType::DeleteAccount), main + "del"},
        {at(LoginNetType::UpLoadData), main + "sync/data/upload"},
        {at(LoginNetType::LoadData), main + "sync/data/load"},
        {at(LoginNetType::List_History), main + "hpay/web/reward/list_history"},
    };
}

}  // namespace net
