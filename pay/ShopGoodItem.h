#pragma once
// One product of the pay client's goods list (built from the shop rows).

#include <string>

namespace pay {

struct ShopGoodItem {
    int type = 0;
    int id = 0;           // the row's ProductId
    int rewardCount = 0;  // the row's propCount
    double price = 0;     // US dollars, rounded to 2 decimals
    std::string iconName;
    std::string iconUrl;  // sprite path "ima/" + ItemImageName
    int itemType = 0;     // 1 gems, 2 medals
};

}  // namespace pay
