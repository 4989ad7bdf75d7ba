/*
 * Builds the form on entry with the last used account filled in; on confirm it checks the form,
 * then the network, and then requests the code. The answer closes the page and opens the reset for
 * the same e-mail, closes it for the no-network page, or leaves it open with a toast.
 */
#include "account/ForgotPasswordDialog.h"

#include "account/AccountFlows.h"
#include "account/AccountUi.h"
#include "account/LoginDialog.h"
#include "account/LoginNetManager.h"
#include "account/LoginUIManager.h"
#include "account/NoNetWorkDialog.h"
#include "account/ResetPasswordDialog.h"
#include "core/SDialogManager.h"

namespace account {

using core::SDialogManager;

void ForgotPasswordDialog::OnEnter() {
    // Shared ownership is needed: the form's field listeners hold weak pointers to it.
    form_ = std::make_shared<LoginInputItem>();
    form_->Init(panel());
    form_->SetEmailText(LoginUIManager::GetLastUserAccount());
}

void ForgotPasswordDialog::InitTouchListener() {
    AddButtonClick("closeBtn", [this] {
        Close();
        SDialogManager::instance().OpenDialog<LoginDialog>();
    });
    AddButtonClick(
        "ConfirmBtn", [this] { Confirm(); }, 0.5f);
}

void ForgotPasswordDialog::Confirm() {
    if (!form_ || form_->CheckInputTextFormat() != InputFormatErrorTag::None) return;
    if (!LoginUIManager::IsNetworkOk()) {
        Close();
        SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
        return;
    }
    LoginNetSendGetSecureCode record;
    record.email = form_->GetEmailText();
    // The page may be gone before the answer arrives; the callback then skips Close but still
    // opens the next dialog.
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    LoginNetManager::instance().SendGetSecureCode(
        record, [weak, email = record.email](const LoginNetManager::Envelope<LoginEmpty>& env) {
            auto self = weak.lock();
            if (env.isSuccess()) {
                if (self) self->Close();
                AccountUi::Toast("Send Secure Code Successful");
                SDialogManager::instance().OpenDialog<ResetPasswordDialog>({email});
            } else if (env.message.empty()) {
                if (self) self->Close();
                SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
            } else {
                AccountUi::Toast("Error: " + AccountFlows::ServerText(env.message));
            }
        });
}

}  // namespace account
