/*
 * Takes a new player from the sign-up form to a signed-in account. Sign checks consent, fields and
 * network, copies the input into a record and opens the confirmation dialog; a yes there leads to
 * Send, which registers, stores the credentials and logs in with them. Answers can arrive after
 * the page is gone, so the callbacks hold the dialog weakly and carry their data by value. OnEnter
 * has to run before InitTouchListener, which attaches the toggle's listener only if the toggle was
 * already found.
 */
#include "account/RegisterDialog.h"

#include "account/AccountFlows.h"
#include "account/AccountUi.h"
#include "account/LoginDialog.h"
#include "account/LoginNetManager.h"
#include "account/LoginUIManager.h"
#include "account/NoNetWorkDialog.h"
#include "account/RegisterEmailConfirmDialog.h"
#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Toggle.h"
#include "sdk/Sdk.h"

namespace account {

using core::SDialogManager;
using core::UGUIExtensions;

void RegisterDialog::OnEnter() {
    accountType_ = AccountType::Email;
    form_ = std::make_shared<LoginInputItem>();
    form_->isRegister = true;
    form_->Init(panel() ? panel()->Find("content") : nullptr);
    form_->SetPwdInputTypeIsPassword(false);
    form_->SetPwdConfirmInputTypeIsPassword(false);
    // The form starts in e-mail mode, in line with accountType_, so the phone fields are hidden.
    if (auto* root = form_->phoneRoot()) root->SetActive(false);
    agree_ = UGUIExtensions::FindCom<platform::Toggle>(panel(), "AgreeToggle");
    // Consent starts switched off, and setting it without notification keeps this reset from
    // reaching the toggle's listeners.
    if (agree_) agree_->SetIsOnWithoutNotify(false);
    if (auto* t = panel() ? panel()->Find("PleaseAgreeTips") : nullptr) {
        pleaseAgree_ = t->gameObject();
        t->gameObject()->SetActive(false);
    }
    if (auto* t = panel() ? panel()->Find("HaveAccount") : nullptr) haveAccount_ = t->gameObject();
}

void RegisterDialog::InitTouchListener() {
    AddButtonClick("EmailBtn", [this] { SwitchTo(AccountType::Email); });
    AddButtonClick("PhoneBtn", [this] { SwitchTo(AccountType::Phone); });
    AddButtonClick("closeBtn", [this] { Close(); });
    AddButtonClick(
        "HaveAccount",
        [this] {
            Close();
            SDialogManager::instance().OpenDialog<LoginDialog>();
        },
        0.5f);
    AddButtonClick(
        "AgreeToggle/TOU", [] { sdk::Sdk::Jump2TermsUse(""); }, 0.5f);
    AddButtonClick(
        "AgreeToggle/PP", [] { sdk::Sdk::Jump2PrivacyCenter(""); }, 0.5f);
    AddButtonClick("SignBtn", [this] { Sign(); });
    if (agree_) {
        // A weak pointer keeps the toggle's listener from owning the dialog. Only switching on has
        // an effect, clearing the tip; switching off goes unremarked until the next Sign.
        std::weak_ptr<core::SDialog> weak = weak_from_this();
        agree_->onValueChanged.AddListener([weak](bool on) {
            auto self = std::static_pointer_cast<RegisterDialog>(weak.lock());
            if (self && on) self->SetAgreeShown(true);
        });
    }
}

void RegisterDialog::SwitchTo(AccountType type) {
    accountType_ = type;
    const bool phone = type == AccountType::Phone;
    if (form_ && form_->phoneRoot()) form_->phoneRoot()->SetActive(phone);
    // Leaving phone mode hides the phone mark too, since the fields it goes with are no longer
    // shown.
    if (form_ && !phone) form_->HidePhoneMark();
}

// Shows one of the two objects and hides the other, so the tip takes the place of the
// "HaveAccount" link while consent is missing.
void RegisterDialog::SetAgreeShown(bool agreed) {
    if (pleaseAgree_) pleaseAgree_->SetActive(!agreed);
    if (haveAccount_) haveAccount_->SetActive(agreed);
}

void RegisterDialog::Sign() {
    if (!form_) return;
    if (agree_ && !agree_->isOn()) {
        SetAgreeShown(false);
        return;
    }
    // The fields are checked before the network: a mistyped field keeps the page open for
    // correction, whereas a missing network closes it.
    if (form_->CheckInputTextFormat() != InputFormatErrorTag::None) return;
    if (!LoginUIManager::IsNetworkOk()) {
        Close();
        SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
        return;
    }
    LoginNetSendRegister record;
    record.email = form_->GetEmailText();
    record.password = form_->GetPwdText();
    // A number typed in phone mode is left out if the player switched back to e-mail before
    // signing.
    if (accountType_ == AccountType::Phone) record.phone = form_->GetFullPhone();

    std::weak_ptr<core::SDialog> weak = weak_from_this();
    // Declared as std::function<void(bool)> because that is the type the confirmation dialog reads
    // from its second argument. The record is captured by value, so what is sent is what was
    // confirmed, even if the form changes meanwhile.
    std::function<void(bool)> onAnswer = [weak, record](bool confirmed) {
        if (!confirmed) return;  // the player goes back to correct the e-mail
        if (auto self = std::static_pointer_cast<RegisterDialog>(weak.lock())) self->Send(record);
    };
    SDialogManager::instance().OpenDialog<RegisterEmailConfirmDialog>({record.email, onAnswer});
}

void RegisterDialog::Send(const LoginNetSendRegister& record) {
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    // The record as sent: its user_id is filled on the way out.
    auto sent = std::make_shared<LoginNetSendRegister>(record);
    // The login id is taken now, not when the answer comes. An empty id becomes nullopt rather
    // than an empty string.
    sent->user_id = LoginNetManager::instance().loginId.empty()
                        ? std::nullopt
                        : std::optional<std::string>(LoginNetManager::instance().loginId);
    LoginNetManager::instance().SendRegisterAccount(
        record, [weak, sent](const LoginNetManager::Envelope<nlohmann::json>& env) {
            auto self = std::static_pointer_cast<RegisterDialog>(weak.lock());
            if (!env.isSuccess()) {
                // An empty message leaves no server text to show, so the network page replaces
                // this one. With a text, the form stays open and the player can correct the input.
                if (env.message.empty()) {
                    if (self) self->Close();
                    SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
                } else {
                    AccountUi::Toast("Register Error: " + AccountFlows::ServerText(env.message));
                }
                return;
            }
            // Runs before LastCredentials below, so that the automatic login picks up the account
            // just registered.
            AccountFlows::AfterRegister(*sent);
            AccountUi::Toast("Register Successful");
            if (self) self->Close();
            // Opened before the automatic login is tried: success closes the page again, failure
            // leaves the player on it to log in by hand.
            SDialogManager::instance().OpenDialog<LoginDialog>();
            auto last = AccountFlows::LastCredentials();
            if (!last) return;
            LoginNetManager::instance().SendLogin(
                *last,
                [last](const LoginNetManager::Envelope<LoginNetBackLogin>& login) {
                    if (!login.isSuccess()) return;
                    SDialogManager::instance().CloseDialog<LoginDialog>();
                    AccountFlows::AfterLogin(*last);
                },
                true);
        });
}

}  // namespace account
