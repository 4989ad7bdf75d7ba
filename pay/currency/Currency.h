#pragma once
// Real-money currency of the player: converts US-dollar prices into the local
// currency and writes them with its symbol. Not the game's own currencies (gold,
// gems: items::Currency).
//
// The currency in use is chosen once from the SDK's network country code and the
// choice is stored ("_CurrencyCountryCode"): the stored code wins on every later run.
// Conversions floor to KeepPointCount decimals: floor(rate x money x 10^k) / 10^k,
// in double precision in that order (2.01 at rate 1, 3 decimals gives 2.009).
// Texts use the invariant culture. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pay/PayApp.h"

namespace pay::currency {

class Currency {
  public:
    static constexpr std::string_view CountryCodeKey = "_CurrencyCountryCode";

    virtual ~Currency() = default;

    const int16_t KeepPointCount;              // decimals kept
    const std::string Name;                    // display name
    std::string CountryCode;                   // the code that selected it; empty until set
    const std::string Symbol;                  // written before amounts
    const std::string Abbr;                    // ISO 4217 code
    const double ExchangeRate;                 // local units per US dollar
    const std::vector<const PayApp*> PayApps;  // display order

    // Whether this currency serves the country (codes compared ignoring case).
    virtual bool MathCountry(std::string_view countryCode) const = 0;
    // Ignores none.
    void SetCountryCode(const std::optional<std::string>& code);
    std::string ToSymbolString(std::string_view money) const { return Symbol + std::string(money); }
    // "Currency:> [Name,Symbol:..,CountryCode:..,ExchangeRate:..,KeepPointCount:..]"
    std::string ToString() const;

    // This currency's conversion and texts (the class-wide operations use the one in use).
    double RateMoney(double money) const;
    double UnRate(double money) const { return money / ExchangeRate; }
    // trim: the custom format "0.###" (by KeepPointCount); else thousands with
    // exactly KeepPointCount decimals.
    std::string RateMoneyString(double money, bool trim) const;

    // --- the currency in use
    static Currency& GetCurrency();
    static std::string GetSymbol();
    static std::string GetCountryCode();
    static const std::vector<const PayApp*>& GetPayApps();
    static double ToRateMoney(double money);
    static float ToRateMoney(float money);
    static double ToRateMoney(int money);
    static double UnRateMoney(double money);
    static double UnRateMoney(float money);
    static double UnRateMoney(int money);
    static std::string ToRateMoneyString(double money, bool trim);
    static std::string ToRateMoneySymbolString(double money, bool trim);

    // Chooses the currency for a country code (the stored code first, see above)
    // and makes it the one in use.
    static Currency& GenCurrency(std::string_view code);

  protected:
    Currency(std::string name, std::string symbol, double exchangeRate, int16_t keepPointCount,
             std::vector<const PayApp*> payApps, std::string abbr);

  private:
    std::string _trim;  // "0" or "0." + KeepPointCount '#'
    int64_t _trimInt;   // 10^KeepPointCount
};

}  // namespace pay::currency
