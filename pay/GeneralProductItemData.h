#pragma once
// One product as the gem shop shows it: a copy of its catalogue row.

#include <string>

namespace pay {

struct GeneralProductItemData {
    int ProductId = 0;
    std::string IapProductId;
    std::string ProductTitle;
    std::string ProductDescribe;
    float Price = 0;  // US dollars
    std::string PriceType;
    int propCount = 0;
    std::string FGuiItemUrl;
    std::string ItemImageName;
    int itemType = 0;  // 1 gems, 2 medals
};

}  // namespace pay
