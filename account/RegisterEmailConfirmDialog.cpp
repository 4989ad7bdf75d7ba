/*
 * Puts a typed e-mail before the player and reports the verdict to the opener. InitData has to
 * store the address before OnEnter shows it, and both buttons end in Answer.
 */
#include "account/RegisterEmailConfirmDialog.h"

#include "account/AccountUi.h"
#include "core/UGUIExtensions.h"
#include "platform/ui/Text.h"

namespace account {

void RegisterEmailConfirmDialog::InitData(const core::EventArgs& args) {
    email_ = core::TryGetArgs<std::string>(args, 0);
    callback_ = core::TryGetArgs<std::function<void(bool)>>(args, 1);
}

void RegisterEmailConfirmDialog::OnEnter() {
    if (auto* text = core::UGUIExtensions::FindCom<platform::Text>(panel(), "email")) {
        text->supportRichText = false;  // the player's own text, shown as typed
        text->text = email_;
        AccountUi::FitText(*text, text->fontSize, kMinEmailSize);
    }
}

void RegisterEmailConfirmDialog::InitTouchListener() {
    AddButtonClick(
        "Confirm", [this] { Answer(true); }, 1.0f);
    AddButtonClick(
        "Modify", [this] { Answer(false); }, 1.0f);
}

void RegisterEmailConfirmDialog::Answer(bool confirmed) {
    // Emptying the member makes a second click find no callback, and the local stays usable
    // whatever Close does to the dialog.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    Close();
    if (callback) callback(confirmed);
}

}  // namespace account
