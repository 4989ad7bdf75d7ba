#pragma once
// "HistoryDetailPage": one mail of the mailbox. SetData (or opening with a
// PayNetReward) writes the text node "kuang/contentText"; "close" and "BackBtn"
// (click interval 0.5 s) close.

#include <string>

#include "core/SDialog.h"
#include "pay/PayNetRecords.h"

namespace pay {

class MailDataView : public core::SDialog {
  public:
    // "Your {amount}USD recharge contains {itemCount} {customize}, which have been ..."
    static std::string ContentText(const PayNetReward& reward);
    void SetData(const PayNetReward& payNetReward);

  protected:
    void InitData(const core::EventArgs& args) override;
    void OnInit() override { SetContentWith("HistoryDetailPage"); }
    void OnEnter() override;
    void InitTouchListener() override;

  private:
    PayNetReward data_;
};

}  // namespace pay
