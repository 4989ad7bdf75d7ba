#pragma once
// "paymentComponent": the payment-channel dialog of a web payment. Opened with one
// PaymentComponentData: it shows the product (icon "bg/top/goods/icon", count
// "bg/top/goods/cash") and its price ("bg/top/price/cash": "$" and the price text,
// always dollars: the order is charged in US dollars), and one button per payment
// channel of the pay configuration, made from the template node "payChannel" (the
// first channel uses it, every further one a copy beside it).
//
// A channel button shows its group's label ("default/channelText", and "caption"
// once the icon shows) and, when it has arrived, the group's icon ("image", which
// then replaces "default"). Pressing it asks for the pay link of that channel and
// closes the dialog; the payment page then opens in the system browser, if the
// address the server gave is an http(s) address (anything else is logged and
// refused). "bg/top/closeBtn" (0.5 s) closes. Closing forgets the data; icons that
// arrive after that are dropped.
//
// H5PayBack takes the texts of a web view that hosts the payment page; with the page
// in the system browser none arrive, and crediting relies on the reward poll.

#include <string>
#include <vector>

#include "core/SDialog.h"
#include "pay/PaymentComponentData.h"

namespace pay {

class PaymentComponentDialog : public core::SDialog {
  public:
    // 0 none, 1 paid, 2 failed.
    int payStatue = 0;

    // A dollar price as the request and the dialog write it: rounded to 2 decimals,
    // shortest text with a point (5 -> "5", 4.99 -> "4.99", 10.5 -> "10.5").
    static std::string PriceText(double price);
    // The payment page's address for a pay link: link + "?uniwebview=1".
    static std::string PageAddress(const std::string& link);

    void GetLink(const std::string& chooseChannel);
    void H5PayBack(const std::string& result);

    const std::vector<ChannelInfo>& channelInfos() const { return channelInfos_; }
    bool hasData() const { return hasData_; }

  protected:
    void InitData(const core::EventArgs& args) override;
    void OnInit() override { SetContentWith("paymentComponent"); }
    void OnEnter() override;
    void InitTouchListener() override;
    void OnClose() override;

  private:
    void BuildChannels();

    PaymentComponentData curData_;
    bool hasData_ = false;
    std::vector<ChannelInfo> channelInfos_;
    int openSerial_ = 0;  // changes at every close: late icons know their page
};

}  // namespace pay
