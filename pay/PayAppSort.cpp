/*
 * Holds nine fixed rankings of payment apps as arrays of pointers to the PayApp constants.
 * Position is the rank, so moving an entry changes what is offered first. The arrays own nothing,
 * and one app may stand in several orders: PayPal is in all nine. Holding an address is fine at
 * any time, but reading an app's Name or InputType through it needs the constants of PayApp to be
 * constructed first.
 */
#include "pay/PayAppSort.h"

namespace pay {

using P = PayApp;

// Addresses only: constant-initialised, safe to read from any other static.
const PayAppSort::Order PayAppSort::SortA{&P::PayPal,   &P::CashApp,    &P::Paytm,  &P::Tez,
                                          &P::Coinbase, &P::BancoInter, &P::Nubank, &P::LinePay,
                                          &P::Alipay,   &P::Sberbank};
// Each order fills its ten places. An eleventh entry would not compile, while a shorter list would
// compile and end in null pointers.
const PayAppSort::Order PayAppSort::SortB{&P::PromptPay, &P::PayPal,   &P::TrueMoney, &P::LinePay,
                                          &P::AirPay,    &P::MBBank,   &P::Alipay,    &P::Paysbuy,
                                          &P::MoMo,      &P::Messenger};
const PayAppSort::Order PayAppSort::SortC{&P::PayPal,    &P::gopay,     &P::OVO,       &P::ATMBCA,
                                          &P::XLTunai,   &P::smartfren, &P::Shopeepay, &P::AIfamart,
                                          &P::TrueMoney, &P::Kredivo};
// The same apps as SortA in another order, with Messenger in place of Paytm.
const PayAppSort::Order PayAppSort::SortD{&P::Nubank,  &P::Messenger, &P::BancoInter, &P::PayPal,
                                          &P::LinePay, &P::Coinbase,  &P::Alipay,     &P::Sberbank,
                                          &P::Tez,     &P::CashApp};
const PayAppSort::Order PayAppSort::SortE{&P::Sberbank, &P::YooMoney,  &P::QIWI,   &P::WebMoney,
                                          &P::PayPal,   &P::Messenger, &P::Alipay, &P::BancoInter,
                                          &P::Coinbase, &P::LinePay};
const PayAppSort::Order PayAppSort::SortF{&P::OVO,       &P::DANA,       &P::Shopeepay, &P::PayPal,
                                          &P::gopay,     &P::DOKUWallet, &P::WaliPay,   &P::iPay88,
                                          &P::smartfren, &P::Alipay};
const PayAppSort::Order PayAppSort::SortG{&P::GRABPAY,   &P::GCASH,     &P::PayPal, &P::Alipay,
                                          &P::PAYMAYA,   &P::DragonPay, &P::ATMBCA, &P::XLTunai,
                                          &P::smartfren, &P::Shopeepay};
// PayPal and PayPay are two different apps here, not a repeated entry.
const PayAppSort::Order PayAppSort::SortH{&P::PayPal,  &P::PayPay,    &P::LinePay, &P::RakutenPay,
                                          &P::Alipay,  &P::TrueMoney, &P::Paysbuy, &P::XLTunai,
                                          &P::BluePay, &P::ATMBCA};
const PayAppSort::Order PayAppSort::SortI{&P::Nubank,     &P::PIX,    &P::Boleto,  &P::PagSeguro,
                                          &P::RecargaPay, &P::PayPal, &P::LinePay, &P::Alipay,
                                          &P::Coinbase,   &P::Tez};

}  // namespace pay
