#pragma once
// The orders in which a pay screen offers the payment apps, ten each. Each
// currency names one of them (SortC belongs to none).

#include <array>

#include "pay/PayApp.h"

namespace pay {

class PayAppSort {
  public:
    using Order = std::array<const PayApp*, 10>;
    static const Order SortA, SortB, SortC, SortD, SortE, SortF, SortG, SortH, SortI;
};

}  // namespace pay
