/*
 * Picks one currency for the player's country and converts dollar amounts into it. The static
 * helpers go through GetCurrency, which returns the currency in use or has GenCurrency choose one
 * from the stored country code, or from the given code when none is stored. The choice is shared
 * by all callers and lasts until GenCurrency runs again or the class state is reset; both destroy
 * the old object, so references to it must not be kept.
 */
#include "pay/currency/Currency.h"

#include <cmath>
#include <functional>

#include "core/MasterConst.h"
#include "core/NumberFormat.h"
#include "core/PlayerPrefsMgr.h"
#include "pay/currency/Currencies.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "sdk/Sdk.h"
#include "sdk/SdkTest.h"

namespace pay::currency {
namespace {

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
std::unique_ptr<Currency>& InUse() {
    static std::unique_ptr<Currency> current;
    return current;
}

// After this reset the next GetCurrency chooses again, starting from the stored code.
const platform::ClassState::Registrar kReset("pay::currency::Currency", [] { InUse().reset(); });

template <class C>
std::unique_ptr<Currency> Make() {
    return std::make_unique<C>();
}

// The order in which the currencies are asked.
const std::function<std::unique_ptr<Currency>()> kCandidates[] = {
    Make<CurrencyUSD>, Make<CurrencyAUD>, Make<CurrencyBRL>, Make<CurrencyCAD>, Make<CurrencyEUR>,
    Make<CurrencyGBP>, Make<CurrencyIDR>, Make<CurrencyINR>, Make<CurrencyJPY>, Make<CurrencyMAX>,
    Make<CurrencyMYR>, Make<CurrencyPHP>, Make<CurrencyRUB>, Make<CurrencyTHB>, Make<CurrencyVND>,
};

}  // namespace

// The trim pattern and scale are computed from the parameter, not the member, so they don't depend
// on the order in which members are declared. Three decimals give a scale of 1000.
Currency::Currency(std::string name, std::string symbol, double exchangeRate,
                   int16_t keepPointCount, std::vector<const PayApp*> payApps, std::string abbr)
    : KeepPointCount(keepPointCount),
      Name(std::move(name)),
      Symbol(std::move(symbol)),
      Abbr(std::move(abbr)),
      ExchangeRate(exchangeRate),
      PayApps(std::move(payApps)),
      _trim(core::NumberFormat::TrimPattern(keepPointCount)),
      _trimInt(static_cast<int64_t>(std::pow(10, keepPointCount))) {}

void Currency::SetCountryCode(const std::optional<std::string>& code) {
    if (code) CountryCode = *code;
}

std::string Currency::ToString() const {
    return "Currency:> [" + Name + ",Symbol:" + Symbol + ",CountryCode:" + CountryCode +
           ",ExchangeRate:" + core::NumberFormat::General(ExchangeRate) +
           ",KeepPointCount:" + std::to_string(KeepPointCount) + "]";
}

// Rounds down, never to nearest: at rate 6 with 3 decimals, 0.33333 gives 1.99998, scaled 1999.98,
// floored 1999, so 1.999.
double Currency::RateMoney(double money) const {
    const double scale = static_cast<double>(_trimInt);
    return std::floor(ExchangeRate * money * scale) / scale;
}

std::string Currency::RateMoneyString(double money, bool trim) const {
    double converted = RateMoney(money);
    return trim ? core::NumberFormat::Custom(converted, _trim)
                : core::NumberFormat::Thousands(converted, KeepPointCount);
}

Currency& Currency::GetCurrency() {
    if (InUse()) return *InUse();
    std::string code = core::MasterConst::UseCurrency ? sdk::Sdk::GetNetCountryCode() : "US";
    return GenCurrency(code);
}

// A stored code beats the argument: once "BR" is saved, a later call with "JP" still yields
// CurrencyBRL.
Currency& Currency::GenCurrency(std::string_view code) {
    std::string stored = core::PlayerPrefsMgr::GetString(CountryCodeKey, "");
    if (stored.empty()) {
        stored = code.empty() ? "US" : std::string(code);
        core::PlayerPrefsMgr::SetString(CountryCodeKey, stored);
        core::PlayerPrefsMgr::Save();
    }
    std::unique_ptr<Currency> chosen;
    for (const auto& make : kCandidates) {
        auto candidate = make();
        if (candidate->MathCountry(stored)) {
            chosen = std::move(candidate);
            break;
        }
    }
    // An unclaimed code such as "ZZ" gets dollars but stays as the CountryCode.
    if (!chosen) chosen = std::make_unique<CurrencyDef>();
    chosen->SetCountryCode(stored);
    InUse() = std::move(chosen);
    if (sdk::SdkTest::NeedLog) platform::log::Info(InUse()->ToString());
    return *InUse();
}

std::string Currency::GetSymbol() {
    return GetCurrency().Symbol;
}
std::string Currency::GetCountryCode() {
    return GetCurrency().CountryCode;
}
const std::vector<const PayApp*>& Currency::GetPayApps() {
    return GetCurrency().PayApps;
}

double Currency::ToRateMoney(double money) {
    return GetCurrency().RateMoney(money);
}
float Currency::ToRateMoney(float money) {
    return static_cast<float>(GetCurrency().RateMoney(static_cast<double>(money)));
}
double Currency::ToRateMoney(int money) {
    return GetCurrency().RateMoney(money);
}

double Currency::UnRateMoney(double money) {
    return GetCurrency().UnRate(money);
}
double Currency::UnRateMoney(float money) {
    return GetCurrency().UnRate(money);
}
double Currency::UnRateMoney(int money) {
    return GetCurrency().UnRate(money);
}

std::string Currency::ToRateMoneyString(double money, bool trim) {
    return GetCurrency().RateMoneyString(money, trim);
}

// Symbol and amount come from the same currency object, joined without a space.
std::string Currency::ToRateMoneySymbolString(double money, bool trim) {
    Currency& c = GetCurrency();
    return c.Symbol + c.RateMoneyString(money, trim);
}

}  // namespace pay::currency
