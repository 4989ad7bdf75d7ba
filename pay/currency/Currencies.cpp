/*
 * Feeds each currency's fixed data to the Currency base: name, symbol, units per US dollar,
 * decimals kept, payment-app order and abbreviation. MathCountry then tells whether a country code
 * belongs to that currency. Currency::GenCurrency builds these objects one after another and keeps
 * the first whose MathCountry says yes. No code stands in two of the lists, so the order of asking
 * doesn't change the result; a new country must keep that true or the earlier currency wins.
 */
#include "pay/currency/Currencies.h"

#include <initializer_list>

#include "pay/PayAppSort.h"
#include "sdk/KeyCompare.h"

namespace pay::currency {
namespace {

// Copies the order into a vector owned by the currency. Just the pointers are copied, so the
// PayApp objects must outlive it.
std::vector<const PayApp*> Apps(const PayAppSort::Order& order) {
    return {order.begin(), order.end()};
}

// Stops at the first match and ignores case; a code that matches nothing, such as "ZZ", gives
// false.
bool AnyOf(std::string_view code, std::initializer_list<std::string_view> codes) {
    for (auto c : codes)
        if (sdk::EqualsIgnoreCase(code, c)) return true;
    return false;
}

}  // namespace

// Display names are the game's texts as shipped.
CurrencyUSD::CurrencyUSD() : Currency("美元", "$", 1, 3, Apps(PayAppSort::SortA), "USD") {}
bool CurrencyUSD::MathCountry(std::string_view c) const {
    return AnyOf(c, {"US"});
}

CurrencyAUD::CurrencyAUD() : Currency("澳元", "A$", 1.2, 4, Apps(PayAppSort::SortB), "AUD") {}
bool CurrencyAUD::MathCountry(std::string_view c) const {
    return AnyOf(c, {"AU"});
}

CurrencyBRL::CurrencyBRL() : Currency("巴西雷亚尔", "R$", 6, 3, Apps(PayAppSort::SortI), "BRL") {}
bool CurrencyBRL::MathCountry(std::string_view c) const {
    return AnyOf(c, {"BR"});
}

CurrencyCAD::CurrencyCAD() : Currency("加元", "C$", 1.2, 4, Apps(PayAppSort::SortA), "CAD") {}
bool CurrencyCAD::MathCountry(std::string_view c) const {
    return AnyOf(c, {"CA"});
}

CurrencyEUR::CurrencyEUR() : Currency("欧元", "€", 0.8, 4, Apps(PayAppSort::SortB), "EUR") {}
// Not limited to countries that use the euro: SE, PL and HU, for example, are also priced in
// euros, as no other class here claims them.
bool CurrencyEUR::MathCountry(std::string_view c) const {
    return AnyOf(c, {"DE", "FR", "IT", "NL", "BE", "LU", "IE", "GR", "ES", "PT", "AT", "FI", "LT",
                     "LV", "EE", "SK", "SI", "MT", "CY", "SE", "PL", "HU", "RO", "BG", "HR"});
}

CurrencyGBP::CurrencyGBP() : Currency("英镑", "£", 0.8, 4, Apps(PayAppSort::SortA), "GBP") {}
bool CurrencyGBP::MathCountry(std::string_view c) const {
    return AnyOf(c, {"GB"});
}

CurrencyIDR::CurrencyIDR() : Currency("印尼卢比", "Rp", 14000, 0, Apps(PayAppSort::SortF), "IDR") {}
bool CurrencyIDR::MathCountry(std::string_view c) const {
    return AnyOf(c, {"ID"});
}

CurrencyINR::CurrencyINR() : Currency("印度卢比", "Rs", 70, 2, Apps(PayAppSort::SortA), "INR") {}
bool CurrencyINR::MathCountry(std::string_view c) const {
    return AnyOf(c, {"IN"});
}

CurrencyJPY::CurrencyJPY() : Currency("日元", "¥", 105, 3, Apps(PayAppSort::SortH), "JPY") {}
bool CurrencyJPY::MathCountry(std::string_view c) const {
    return AnyOf(c, {"JP"});
}

// The abbreviation is "MXN", unlike the class name.
CurrencyMAX::CurrencyMAX() : Currency("墨西哥元", "MX$", 20, 2, Apps(PayAppSort::SortD), "MXN") {}
bool CurrencyMAX::MathCountry(std::string_view c) const {
    return AnyOf(c, {"MX"});
}

CurrencyMYR::CurrencyMYR()
    : Currency("马来西亚林吉特", "RM", 4, 3, Apps(PayAppSort::SortB), "MYR") {}
bool CurrencyMYR::MathCountry(std::string_view c) const {
    return AnyOf(c, {"MY"});
}

CurrencyPHP::CurrencyPHP() : Currency("菲律宾比索", "₱", 50, 2, Apps(PayAppSort::SortG), "PHP") {}
bool CurrencyPHP::MathCountry(std::string_view c) const {
    return AnyOf(c, {"PH"});
}

CurrencyRUB::CurrencyRUB() : Currency("俄罗斯卢布", "RUB", 75, 3, Apps(PayAppSort::SortE), "RUB") {}
bool CurrencyRUB::MathCountry(std::string_view c) const {
    return AnyOf(c, {"RU"});
}

CurrencyTHB::CurrencyTHB() : Currency("泰铢", "฿", 30, 2, Apps(PayAppSort::SortH), "THB") {}
bool CurrencyTHB::MathCountry(std::string_view c) const {
    return AnyOf(c, {"TH"});
}

CurrencyVND::CurrencyVND() : Currency("越南盾", "₫", 23000, 0, Apps(PayAppSort::SortB), "VND") {}
bool CurrencyVND::MathCountry(std::string_view c) const {
    return AnyOf(c, {"VN"});
}

}  // namespace pay::currency
