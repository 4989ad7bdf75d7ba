/*
 * Writes one recharge mail into the detail page. InitData only stores the mail the dialog was
 * opened with; OnEnter then passes it to SetData, which fills the text, so InitData has to come
 * first.
 */
#include "pay/MailDataView.h"

#include "core/NumberFormat.h"
#include "core/UGUIExtensions.h"
#include "platform/ui/Text.h"

namespace pay {

std::string MailDataView::ContentText(const PayNetReward& r) {
    return "Your " + core::NumberFormat::General(r.amount) + "USD recharge contains " +
           std::to_string(r.itemCount) + " " + r.customize +
           ", which have been successfully sent to your corresponding game account. Please "
           "check it in time.Have a great gaming experience!";
}

void MailDataView::SetData(const PayNetReward& payNetReward) {
    data_ = payNetReward;
    if (auto* text = core::UGUIExtensions::FindCom<platform::Text>(panel(), "kuang/contentText")) {
        text->supportRichText = false;  // the server's words, shown as sent
        text->text = ContentText(data_);
    }
}

void MailDataView::InitData(const core::EventArgs& args) {
    if (args.empty()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so data_ then
    // stays as it was.
    if (const auto* mail = std::any_cast<PayNetReward>(&args[0])) data_ = *mail;
}

void MailDataView::OnEnter() {
    SetData(data_);
}

void MailDataView::InitTouchListener() {
    AddButtonClick(
        "close", [this] { Close(); }, 0.5f);
    AddButtonClick(
        "BackBtn", [this] { Close(); }, 0.5f);
}

}  // namespace pay
