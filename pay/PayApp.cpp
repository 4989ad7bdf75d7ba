/*
 * Defines the 51 payment apps as constants and finds them by name. The field name given to the
 * macro becomes the app's name, from which both image URLs and the lookup key follow. All() lists
 * the constants' addresses, and PayAppMap() indexes that list once, on its first call. That call
 * must come after the constants here are constructed, because the map copies their names and is
 * not rebuilt.
 */
#include "pay/PayApp.h"

#include <array>

namespace pay {

// Members are initialised in the order the class declares them, so Name has to stay declared ahead
// of the two URLs. They read the member Name because the parameter has already been moved from.
PayApp::PayApp(std::string name, int inputType)
    : Name(std::move(name)),
      InputType(inputType),
      logoUrl(GetLogoUrl(Name)),
      iconUrl(GetIconUrl(Name)) {}

std::string PayApp::GetLogoUrl(std::string_view name) {
    return "ui://SRedeemUI/logo_" + std::string(name);
}

std::string PayApp::GetIconUrl(std::string_view name) {
    return "ui://SRedeemUI/icon_" + std::string(name);
}

// DANA, whose input type is 1, gives "DANA,1".
std::string PayApp::ToString() const {
    return Name + "," + std::to_string(InputType);
}

#define CORVATH_PAY_APP(field, type) const PayApp PayApp::field{#field, type};
CORVATH_PAY_APP(DANA, TEL)
CORVATH_PAY_APP(OVO, TEL)
CORVATH_PAY_APP(GCASH, TEL)
CORVATH_PAY_APP(PAYMAYA, TEL)
CORVATH_PAY_APP(GRABPAY, TEL)
CORVATH_PAY_APP(COINS, TEL)
CORVATH_PAY_APP(Easypaisa, TEL)
CORVATH_PAY_APP(Jazzcash, TEL)
CORVATH_PAY_APP(YooMoney, TEL)
CORVATH_PAY_APP(MobileCarriersBalance, TEL)
CORVATH_PAY_APP(PAGBANK, EMAIL)
CORVATH_PAY_APP(Messenger, ACCOUNT)
CORVATH_PAY_APP(CashApp, ACCOUNT)
CORVATH_PAY_APP(Tez, ACCOUNT)
CORVATH_PAY_APP(PayPal, ACCOUNT)
CORVATH_PAY_APP(Coinbase, ACCOUNT)
CORVATH_PAY_APP(BancoInter, ACCOUNT)
CORVATH_PAY_APP(Nubank, ACCOUNT)
CORVATH_PAY_APP(LinePay, ACCOUNT)
CORVATH_PAY_APP(Alipay, ACCOUNT)
CORVATH_PAY_APP(Sberbank, ACCOUNT)
CORVATH_PAY_APP(PromptPay, ACCOUNT)
CORVATH_PAY_APP(TrueMoney, ACCOUNT)
CORVATH_PAY_APP(AirPay, ACCOUNT)
CORVATH_PAY_APP(Paysbuy, ACCOUNT)
CORVATH_PAY_APP(gopay, ACCOUNT)
CORVATH_PAY_APP(XLTunai, ACCOUNT)
CORVATH_PAY_APP(smartfren, ACCOUNT)
CORVATH_PAY_APP(Shopeepay, ACCOUNT)
CORVATH_PAY_APP(AIfamart, ACCOUNT)
CORVATH_PAY_APP(Kredivo, ACCOUNT)
CORVATH_PAY_APP(MBBank, ACCOUNT)
CORVATH_PAY_APP(MoMo, ACCOUNT)
CORVATH_PAY_APP(ATMBCA, ACCOUNT)
CORVATH_PAY_APP(BitCoins, ACCOUNT)
CORVATH_PAY_APP(PagSeguro, ACCOUNT)
CORVATH_PAY_APP(Amazon, ACCOUNT)
CORVATH_PAY_APP(BluePay, ACCOUNT)
CORVATH_PAY_APP(Boleto, ACCOUNT)
CORVATH_PAY_APP(DOKUWallet, ACCOUNT)
CORVATH_PAY_APP(DragonPay, ACCOUNT)
CORVATH_PAY_APP(iPay88, ACCOUNT)
CORVATH_PAY_APP(Paytm, ACCOUNT)
CORVATH_PAY_APP(RecargaPay, ACCOUNT)
CORVATH_PAY_APP(WaliPay, ACCOUNT)
CORVATH_PAY_APP(QIWI, ACCOUNT)
CORVATH_PAY_APP(WebMoney, ACCOUNT)
CORVATH_PAY_APP(PayPay, ACCOUNT)
CORVATH_PAY_APP(RakutenPay, ACCOUNT)
CORVATH_PAY_APP(PIX, PIX_ACCOUNT)
CORVATH_PAY_APP(Lazada, TEL_EMAIL)
#undef CORVATH_PAY_APP

std::span<const PayApp* const> PayApp::All() {
    // A new app needs its pointer here and the size raised with it. A size larger than the list
    // would leave null pointers at the end, which PayAppMap() would dereference.
    static const std::array<const PayApp*, 51> all{
        &DANA,      &OVO,        &GCASH,     &PAYMAYA,    &GRABPAY,
        &COINS,     &Easypaisa,  &Jazzcash,  &YooMoney,   &MobileCarriersBalance,
        &PAGBANK,   &Messenger,  &CashApp,   &Tez,        &PayPal,
        &Coinbase,  &BancoInter, &Nubank,    &LinePay,    &Alipay,
        &Sberbank,  &PromptPay,  &TrueMoney, &AirPay,     &Paysbuy,
        &gopay,     &XLTunai,    &smartfren, &Shopeepay,  &AIfamart,
        &Kredivo,   &MBBank,     &MoMo,      &ATMBCA,     &BitCoins,
        &PagSeguro, &Amazon,     &BluePay,   &Boleto,     &DOKUWallet,
        &DragonPay, &iPay88,     &Paytm,     &RecargaPay, &WaliPay,
        &QIWI,      &WebMoney,   &PayPay,    &RakutenPay, &PIX,
        &Lazada};
    return all;
}

const std::unordered_map<std::string, const PayApp*>& PayApp::PayAppMap() {
    static const std::unordered_map<std::string, const PayApp*> map = [] {
        std::unordered_map<std::string, const PayApp*> m;
        m.reserve(64);
        for (const PayApp* app : All()) m.emplace(app->Name, app);
        return m;
    }();
    return map;
}

const PayApp* PayApp::NameToPayApp(std::string_view name) {
    const auto& map = PayAppMap();
    // The match is exact and case-sensitive: "PayPal" finds its app, "paypal" gives null.
    auto it = map.find(std::string(name));
    return it == map.end() ? nullptr : it->second;
}

}  // namespace pay
