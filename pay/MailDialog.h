#pragma once
// "HistoryPage": the mailbox, one mail per web recharge the server recorded. On
// entering it shows the loading mark "load" and asks for the mail history; the answer
// shows "empty" when there is no mail, else "list" with one row per mail in the
// order received (the first row is the template "historyItem", each further one a
// copy of it under "Content"). A failed request leaves the loading mark until the
// dialog closes. "bg/back" closes.
//
// A row shows the time ("time", the creation time as a UTC date "yyyy/MM/dd
// HH:mm:ss"; nothing when it is no decimal number), its gems and dollars ("title",
// "amount"), and whether it was read: "open" when its read mark is 1, "noOpen"
// otherwise. Pressing a row marks it read (the stored int "mail_" + order id) and
// opens the detail view.

#include <string>
#include <vector>

#include "core/SDialog.h"
#include "pay/PayNetRecords.h"

namespace pay {

class MailDialog : public core::SDialog {
  public:
    enum Mode { Loading = 0, Empty = 1, List = 2 };

    // The stored read mark of an order.
    static std::string ReadMarkKey(const std::string& orderId);
    static bool IsRead(const std::string& orderId);
    // The row's time text; "" when createTime is no decimal number of milliseconds.
    static std::string TimeText(const std::string& createTime);

    int mode() const { return mode_; }
    const std::vector<PayNetReward>& mails() const { return mails_; }
    // Presses row i as the player would.
    void OpenMail(size_t i);

  protected:
    void OnInit() override { SetContentWith("HistoryPage"); }
    void OnEnter() override;
    void InitTouchListener() override;
    void OnClose() override { ++serial_; }

  private:
    void ShowMode(Mode mode);
    void OnMails(const std::vector<PayNetReward>& mails);

    int mode_ = Loading;
    std::vector<PayNetReward> mails_;
    std::vector<platform::Ref<platform::GameObject>> rows_;
    int serial_ = 0;
};

}  // namespace pay
