#pragma once
// A local payment app, as a pay screen would offer it: its name and what the
// player types to pay with it. The 51 known apps are class-wide instances, each
// named after its field.

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pay {

class PayApp {
  public:
    // Input types.
    static constexpr int TEL = 1;
    static constexpr int EMAIL = 2;
    static constexpr int ACCOUNT = 3;
    static constexpr int CARD_NUMBER = 4;
    static constexpr int COINBASE_ACCOUNT = 5;
    static constexpr int PIX_ACCOUNT = 6;
    static constexpr int TEL_EMAIL = 7;

    PayApp(std::string name, int inputType);

    const std::string Name;
    const int InputType;
    const std::string logoUrl;  // "ui://SRedeemUI/logo_" + Name
    const std::string iconUrl;  // "ui://SRedeemUI/icon_" + Name

    static std::string GetLogoUrl(std::string_view name);
    static std::string GetIconUrl(std::string_view name);
    // Name + "," + InputType
    std::string ToString() const;

    // Every class-wide instance by name.
    static const std::unordered_map<std::string, const PayApp*>& PayAppMap();
    // The instance of that name, or null.
    static const PayApp* NameToPayApp(std::string_view name);
    static std::span<const PayApp* const> All();

    // input type 1
    static const PayApp DANA, OVO, GCASH, PAYMAYA, GRABPAY, COINS, Easypaisa, Jazzcash, YooMoney,
        MobileCarriersBalance;
    // input type 2
    static const PayApp PAGBANK;
    // input type 3
    static const PayApp Messenger, CashApp, Tez, PayPal, Coinbase, BancoInter, Nubank, LinePay,
        Alipay, Sberbank, PromptPay, TrueMoney, AirPay, Paysbuy, gopay, XLTunai, smartfren,
        Shopeepay, AIfamart, Kredivo, MBBank, MoMo, ATMBCA, BitCoins, PagSeguro, Amazon, BluePay,
        Boleto, DOKUWallet, DragonPay, iPay88, Paytm, RecargaPay, WaliPay, QIWI, WebMoney, PayPay,
        RakutenPay;
    // input type 6
    static const PayApp PIX;
    // input type 7
    static const PayApp Lazada;
};

}  // namespace pay
