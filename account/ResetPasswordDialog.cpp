/*
 * Trades a secure code for a new password and then logs the player in with it. The e-mail comes in
 * through InitData, OnEnter builds the form, and Confirm checks input and network before it sends
 * the reset. A refusal with a server text keeps the page open, while success closes it, stores the
 * credentials and starts the login. The handlers work on captured copies of e-mail and password,
 * because the page may be gone when the answer arrives.
 */
#include "account/ResetPasswordDialog.h"

#include "account/AccountFlows.h"
#include "account/AccountUi.h"
#include "account/LoginDialog.h"
#include "account/LoginNetManager.h"
#include "account/LoginUIManager.h"
#include "account/NoNetWorkDialog.h"
#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "platform/ui/Text.h"

namespace account {

using core::SDialogManager;

// The server's code for a wrong, used or expired secure code.
constexpr int kWrongSecureCode = 1002201;

void ResetPasswordDialog::InitData(const core::EventArgs& args) {
    email_ = core::TryGetArgs<std::string>(args, 0);
}

void ResetPasswordDialog::OnEnter() {
    form_ = std::make_shared<LoginInputItem>();
    form_->Init(panel());
    // Both password fields start masked, whereas the registration form passes false for them.
    form_->SetPwdInputTypeIsPassword(true);
    form_->SetPwdConfirmInputTypeIsPassword(true);
    if (auto* text = core::UGUIExtensions::FindCom<platform::Text>(panel(), "emailText")) {
        text->supportRichText = false;
        text->text = email_;
        AccountUi::FitText(*text, text->fontSize, kMinEmailSize);
    }
}

void ResetPasswordDialog::InitTouchListener() {
    AddButtonClick("closeBtn", [this] {
        Close();
        SDialogManager::instance().OpenDialog<LoginDialog>();
    });
    AddButtonClick(
        "ConfirmBtn", [this] { Confirm(); }, 0.5f);
}

void ResetPasswordDialog::Confirm() {
    if (!form_ || form_->CheckInputTextFormat() != InputFormatErrorTag::None) return;
    if (!LoginUIManager::IsNetworkOk()) {
        Close();
        SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
        return;
    }
    LoginNetSendResetPwd record;
    // The address is the opener's argument, not form input, so the player cannot change it on this
    // page.
    record.email = email_;
    record.captcha = form_->GetSecureCodeText();
    record.newPassword = form_->GetPwdText();
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    LoginNetManager::instance().SendResetPwd(
        record, [weak, email = record.email, pwd = record.newPassword](
                    const LoginNetManager::Envelope<LoginNetBackResetPwd>& env) {
            auto self = std::static_pointer_cast<ResetPasswordDialog>(weak.lock());
            if (!env.isSuccess()) {
                // No server text to show, so the network page takes over.
                if (env.message.empty()) {
                    if (self) self->Close();
                    SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
                    return;
                }
                AccountUi::Toast("Error: " + AccountFlows::ServerText(env.message));
                // Other server errors get the toast alone; this code also points at the field to
                // correct, provided the page still exists.
                if (env.code == kWrongSecureCode && self && self->form_)
                    self->form_->UpdateTagErrorState(InputFormatErrorTag::SecureCode);
                return;
            }
            if (self) self->Close();
            // The reset has already succeeded here, so the new credentials are stored whatever the
            // login below brings.
            AccountFlows::AfterReset(email, pwd);
            SDialogManager::instance().OpenDialog<LoginDialog>();
            // Without both values there is nothing to log in with, and the player stays on the
            // login page just opened.
            if (email.empty() || pwd.empty()) return;
            LoginNetSendLogin login;
            login.email = email;
            login.password = pwd;
            LoginNetManager::instance().SendLogin(
                login,
                [login](const LoginNetManager::Envelope<LoginNetBackLogin>& answer) {
                    if (!answer.isSuccess()) return;
                    // Only a successful login closes the page; after a failure it remains for a
                    // login by hand.
                    SDialogManager::instance().CloseDialog<LoginDialog>();
                    AccountFlows::AfterLogin(login);
                },
                true);
        });
}

}  // namespace account
