/*
 * Builds the pay client's table from type code to URL; its codes start again at 0, so 0 is
 * RewardList here but Register in LoginNetUrls, and the tables cannot be swapped.
 */
#include "net/PayNetType.h"

namespace net {

std::map<int, std::string> PayNetUrls(std::string_view h5TssUrl) {
    const std::string base(h5TssUrl);
    const std::string reward = base + "/hpay/reward/";
    const std::string config = base + "/hpay/app/config/";
    auto at = [](PayNetType t) { return static_cast<int>(t); };
    return {
        {at(PayNetType::RewardList), reward + "list"},
        {at(PayNetType::Claim), reward + "claim"},
        {at(PayNetType::List_History), reward + "list_history"},
        {at(PayNetType::Get), config + "get"},
        {at(PayNetType::Set), config + "set"},
    };
}

}  // namespace net
