/*
 * Runs the login page over a LoginInputItem. OnEnter builds the form and starts in e-mail mode;
 * SwitchTo shows one of the two account fields, and that visibility later decides which of them
 * the form checks. Login passes the format check, the network check and the storing of the
 * credentials before it sends, and the callback picks the next step from the answer.
 */
#include "account/LoginDialog.h"

#include "account/AccountFlows.h"
#include "account/AccountUi.h"
#include "account/ForgotPasswordDialog.h"
#include "account/LoginNetManager.h"
#include "account/LoginUIManager.h"
#include "account/NoNetWorkDialog.h"
#include "account/RegisterDialog.h"
#include "core/SDialogManager.h"
#include "platform/engine/Transform.h"

namespace account {

using core::SDialogManager;

void LoginDialog::OnEnter() {
    form_ = std::make_shared<LoginInputItem>();
    // Without a panel or "content" the form gets a null root: its fields stay null and its texts
    // read as empty.
    form_->Init(panel() ? panel()->Find("content") : nullptr);
    // The last e-mail is offered again; the password never is.
    form_->SetEmailText(LoginUIManager::GetLastUserAccount());
    SwitchTo(AccountType::Email);
}

void LoginDialog::InitTouchListener() {
    AddButtonClick("EmailBtn", [this] { SwitchTo(AccountType::Email); });
    AddButtonClick("PhoneBtn", [this] { SwitchTo(AccountType::Phone); });
    AddButtonClick(
        "CreateAccount",
        [this] {
            Close();
            SDialogManager::instance().OpenDialog<RegisterDialog>();
        },
        0.5f);
    AddButtonClick(
        "ForgetPassword",
        [this] {
            Close();
            SDialogManager::instance().OpenDialog<ForgotPasswordDialog>();
        },
        0.5f);
    AddButtonClick(
        "closeBtn", [this] { Close(); }, 0.5f);
    AddButtonClick(
        "LoginBtn", [this] { Login(); }, 0.5f);
}

void LoginDialog::SwitchTo(AccountType type) {
    accountType_ = type;
    if (!form_) return;
    const bool phone = type == AccountType::Phone;
    if (auto* root = form_->emailRoot()) root->SetActive(!phone);
    if (auto* root = form_->phoneRoot()) root->SetActive(phone);
    // The phone mark sits beside the phone field, not inside it, so hiding the field alone would
    // leave the mark up.
    if (!phone) form_->HidePhoneMark();
}

void LoginDialog::MarkWrongCredentials(const std::string& message) {
    if (!form_) return;
    form_->ShowEmailError(AccountFlows::ServerText(message));
    // Email | Pwd is 4 | 8 = 12, which lacks bit 1 of Phone (5), so the phone mark is not turned
    // on. This call also puts the rule text back under the password, so ShowPwdError has to come
    // after it.
    form_->UpdateTagErrorState(InputFormatErrorTag::Email | InputFormatErrorTag::Pwd);
    // The password may well be long enough; the server did not take it.
    form_->ShowPwdError("Check the password");
}

void LoginDialog::Login() {
    if (!form_ || form_->CheckInputTextFormat() != InputFormatErrorTag::None) return;
    if (!LoginUIManager::IsNetworkOk()) {
        Close();
        SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
        return;
    }
    LoginNetSendLogin record;
    record.email = form_->GetEmailText();  // read in phone mode too
    if (accountType_ == AccountType::Phone) record.phone = form_->GetFullPhone();
    record.password = form_->GetPwdText();
    AccountFlows::RememberLoginAttempt(record);

    // The answer can outlive the page: a null self skips Close, while the toast and AfterLogin
    // still run.
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    LoginNetManager::instance().SendLogin(
        record,
        [weak, record](const LoginNetManager::Envelope<LoginNetBackLogin>& env) {
            auto self = std::static_pointer_cast<LoginDialog>(weak.lock());
            if (env.isSuccess()) {
                AccountUi::Toast("Login Successful");
                if (self) self->Close();
                AccountFlows::AfterLogin(record);
                return;
            }
            // Tested before OnLoginError, so a lost connection is not handled as a refusal by the
            // server.
            if (env.code == -1) {
                // Nothing came back: the connection is gone, whatever the device says.
                if (self) self->Close();
                SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
                return;
            }
            LoginNetManager::instance().OnLoginError(record, env);
            if (env.isForceLogin() && self) self->Close();
        },
        true);
}

}  // namespace account
