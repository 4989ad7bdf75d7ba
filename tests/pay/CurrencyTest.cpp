#include "pay/currency/Currencies.h"
#include "pay/currency/Currency.h"

#include <gtest/gtest.h>

#include "core/MasterConst.h"
#include "pay/PayApp.h"
#include "pay/PayAppSort.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "sdk/SdkTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using pay::currency::Currency;
using platform::PlayerPrefs;

class CurrencyStore : public testing::Test {
  protected:
    void SetUp() override { Open(); }
    void TearDown() override { platform::ClassState::ResetAll(); }
    void Open() {
        platform::Paths::SetDataDir(dir.path());
        ASSERT_TRUE(PlayerPrefs::Open(dir.path() / "settings.db"));
    }
    void NextRun() {
        PlayerPrefs::Close();
        platform::ClassState::ResetAll();
        Open();
    }
    testsupport::TempDir dir;
};

TEST_F(CurrencyStore, TheFirstCountryIsKeptForGood) {
    Currency& eur = Currency::GenCurrency("de");
    EXPECT_EQ(eur.Abbr, "EUR");
    EXPECT_EQ(eur.Symbol, "€");
    EXPECT_EQ(eur.KeepPointCount, 4);
    EXPECT_EQ(eur.ExchangeRate, 0.8);
    EXPECT_EQ(PlayerPrefs::GetString("_CurrencyCountryCode"), "de");
    EXPECT_EQ(Currency::ToRateMoneySymbolString(4.99, true), "€3.992");
    EXPECT_EQ(eur.ToString(),
              "Currency:> [欧元,Symbol:€,CountryCode:de,ExchangeRate:0.8,KeepPointCount:4]");

    NextRun();
    // The built-in SDK reports "US" now; the stored choice wins.
    EXPECT_EQ(Currency::GetCurrency().Abbr, "EUR");
    EXPECT_EQ(Currency::GetCountryCode(), "de");
}

TEST_F(CurrencyStore, TheSdkCountryChoosesOnTheFirstRun) {
    EXPECT_EQ(Currency::GetSymbol(), "$");
    EXPECT_EQ(PlayerPrefs::GetString("_CurrencyCountryCode"), "US");
}

TEST_F(CurrencyStore, WithoutTheSwitchItIsAlwaysDollars) {
    core::MasterConst::UseCurrency = false;
    EXPECT_EQ(Currency::GetCurrency().Abbr, "USD");
    EXPECT_EQ(Currency::GetCountryCode(), "US");
}

TEST_F(CurrencyStore, LogsTheChoiceOnlyWithTheTestLog) {
    testsupport::LogCapture log;
    Currency::GenCurrency("jp");
    EXPECT_FALSE(log.Contains("Currency:>"));
    platform::ClassState::ResetAll();
    Open();
    sdk::SdkTest::NeedLog = true;
    Currency::GenCurrency("jp");
    EXPECT_TRUE(log.Contains(
        "Currency:> [日元,Symbol:¥,CountryCode:jp,ExchangeRate:105,KeepPointCount:3]"));
}

struct CountryCase {
    const char* code;
    const char* abbr;
    const char* stored;
};

// SDK code, currency, stored code
const CountryCase kCountries[] = {
    {"us", "USD", "us"}, {"AU", "AUD", "AU"}, {"br", "BRL", "br"}, {"CA", "CAD", "CA"},
    {"SE", "EUR", "SE"}, {"hr", "EUR", "hr"}, {"bg", "EUR", "bg"}, {"GB", "GBP", "GB"},
    {"ID", "IDR", "ID"}, {"IN", "INR", "IN"}, {"JP", "JPY", "JP"}, {"MX", "MXN", "MX"},
    {"MY", "MYR", "MY"}, {"PH", "PHP", "PH"}, {"RU", "RUB", "RU"}, {"TH", "THB", "TH"},
    {"VN", "VND", "VN"}, {"ZZ", "USD", "ZZ"}, {"", "USD", "US"},
};

class CurrencyCountry : public CurrencyStore, public testing::WithParamInterface<CountryCase> {};

TEST_P(CurrencyCountry, PicksTheCurrencyAndStoresTheCode) {
    Currency& c = Currency::GenCurrency(GetParam().code);
    EXPECT_EQ(c.Abbr, GetParam().abbr);
    EXPECT_EQ(c.CountryCode, GetParam().stored);
    EXPECT_EQ(PlayerPrefs::GetString("_CurrencyCountryCode"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Codes, CurrencyCountry, testing::ValuesIn(kCountries),
                         [](const auto& info) {
                             return std::string(info.param.code) + "_" + std::to_string(info.index);
                         });

struct MoneyCase {
    const char* country;
    double dollars;
    bool trim;
    const char* text;
};

// country, US dollars, trim, converted text
const MoneyCase kMoney[] = {
    {"ID", 0.99, true, "13860"},        {"ID", 0.99, false, "13,860"},
    {"US", 1234.5, false, "1,234.500"}, {"US", 1234.5, true, "1234.5"},
    {"US", 2.01, true, "2.009"},  // the product is floored in double precision
    {"IN", 0.29, true, "20.29"},        {"IN", 0.29, false, "20.29"},
    {"DE", 4.99, false, "3.9920"},      {"JP", 0.99, false, "103.950"},
    {"VN", 1.99, true, "45770"},        {"US", 0, true, "0"},
};

class CurrencyMoney : public CurrencyStore, public testing::WithParamInterface<MoneyCase> {};

TEST_P(CurrencyMoney, FloorsAndFormatsInvariantly) {
    Currency::GenCurrency(GetParam().country);
    EXPECT_EQ(Currency::ToRateMoneyString(GetParam().dollars, GetParam().trim), GetParam().text)
        << GetParam().country << " " << GetParam().dollars;
}

INSTANTIATE_TEST_SUITE_P(Examples, CurrencyMoney, testing::ValuesIn(kMoney), [](const auto& info) {
    return std::string(info.param.country) + "_" + std::to_string(info.index);
});

TEST_F(CurrencyStore, ConversionOverloads) {
    Currency::GenCurrency("DE");
    EXPECT_DOUBLE_EQ(Currency::ToRateMoney(4.99), 3.992);
    EXPECT_DOUBLE_EQ(Currency::ToRateMoney(10), 8.0);
    // A float price widens first: 4.99f is a little below 4.99.
    EXPECT_FLOAT_EQ(Currency::ToRateMoney(4.99f), 3.9919f);
    EXPECT_DOUBLE_EQ(Currency::UnRateMoney(8), 10.0);
    EXPECT_EQ(Currency::GetCurrency().ToSymbolString("1.00"), "€1.00");
}

TEST(PayApps, OrdersAndLookups) {
    pay::currency::CurrencyBRL brl;
    ASSERT_EQ(brl.PayApps.size(), 10u);
    EXPECT_EQ(brl.PayApps.front(), &pay::PayApp::Nubank);
    EXPECT_EQ(brl.PayApps[1]->Name, "PIX");
    const pay::PayApp* pix = pay::PayApp::NameToPayApp("PIX");
    ASSERT_NE(pix, nullptr);
    EXPECT_EQ(pix->InputType, pay::PayApp::PIX_ACCOUNT);
    EXPECT_EQ(pix->ToString(), "PIX,6");
    EXPECT_EQ(pix->logoUrl, "ui://SRedeemUI/logo_PIX");
    EXPECT_EQ(pay::PayApp::GetIconUrl("x"), "ui://SRedeemUI/icon_x");
    EXPECT_EQ(pay::PayApp::NameToPayApp("AIfamart"), &pay::PayApp::AIfamart);
    EXPECT_EQ(pay::PayApp::NameToPayApp("pix"), nullptr);
    EXPECT_EQ(pay::PayApp::NameToPayApp("Lazada")->InputType, pay::PayApp::TEL_EMAIL);
    for (const auto* app : pay::PayAppSort::SortC) EXPECT_NE(app, nullptr);
}

}  // namespace
