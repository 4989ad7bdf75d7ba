#pragma once
// The fifteen known currencies, one small class each (they differ only in their
// data and in the countries they serve), and CurrencyDef, US dollars for every
// other country.

#include <string_view>

#include "pay/currency/Currency.h"

namespace pay::currency {

#define CORVATH_CURRENCY(Class)                                        \
    class Class : public Currency {                                    \
      public:                                                          \
        Class();                                                       \
        bool MathCountry(std::string_view countryCode) const override; \
    };

CORVATH_CURRENCY(CurrencyUSD)
CORVATH_CURRENCY(CurrencyAUD)
CORVATH_CURRENCY(CurrencyBRL)
CORVATH_CURRENCY(CurrencyCAD)
CORVATH_CURRENCY(CurrencyEUR)
CORVATH_CURRENCY(CurrencyGBP)
CORVATH_CURRENCY(CurrencyIDR)
CORVATH_CURRENCY(CurrencyINR)
CORVATH_CURRENCY(CurrencyJPY)
CORVATH_CURRENCY(CurrencyMAX)
CORVATH_CURRENCY(CurrencyMYR)
CORVATH_CURRENCY(CurrencyPHP)
CORVATH_CURRENCY(CurrencyRUB)
CORVATH_CURRENCY(CurrencyTHB)
CORVATH_CURRENCY(CurrencyVND)
#undef CORVATH_CURRENCY

// US dollars for any code no other currency claims.
class CurrencyDef : public CurrencyUSD {};

}  // namespace pay::currency
