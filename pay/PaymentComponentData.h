#pragma once
// What the payment-channel dialog shows and sends: the product and the pay
// configuration the server answered with.

#include <string>

#include "pay/PayNetRecords.h"

namespace pay {

struct PaymentComponentData {
    int id = 0;             // not set by the web pay flow
    int itemType = 0;       // 1 gems, 2 medals
    std::string goodsIcon;  // sprite path of the product icon ("ima/Gem2")
    int goods = 0;          // items the product gives
    double price = 0;       // not set by the web pay flow
    std::string priceTxt;   // the price in US dollars as shortest text: "5", "4.99"
    PayConfigResp payList;
};

}  // namespace pay
