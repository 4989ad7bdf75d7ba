/*
 * Shows one of two button groups according to LoginNetManager's login state, and sends logout and
 * deletion through that manager. Refresh is where the state reaches the page: it runs on entering,
 * when a dialog closes, and after a logout reply or a logout that was not sent. Callbacks that can
 * come late hold the dialog weakly, so a reply arriving after it is gone still reports its result
 * but leaves the page alone.
 */
#include "account/AccountDialog.h"

#include "account/AccountDeletionDialog.h"
#include "account/AccountFlows.h"
#include "account/AccountUi.h"
#include "account/LoginDialog.h"
#include "account/LoginNetManager.h"
#include "account/NoNetWorkDialog.h"
#include "account/RegisterDialog.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsMgr.h"
#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "sdk/Sdk.h"

namespace account {

using core::SDialogManager;

void AccountDialog::OnEnter() {
    Refresh();
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    // Registered under this dialog's own pointer, the key OnClose removes it by; the two have to
    // stay paired.
    SDialogManager::instance().listener().OnDialogClose(this, [weak](std::type_index) {
        if (auto self = std::static_pointer_cast<AccountDialog>(weak.lock()))
            if (self->isOpen()) self->Refresh();
    });
    for (const char* path : {"TAC", "PP", "CU"})
        if (auto* t = panel() ? panel()->Find(path) : nullptr) t->gameObject()->SetActive(true);
}

void AccountDialog::OnClose() {
    SDialogManager::instance().listener().Remove(this);
}

void AccountDialog::InitTouchListener() {
    AddButtonClick("closeBtn", [this] { Close(); });
    AddButtonClick("noUser/login", [this] {
        Close();
        SDialogManager::instance().OpenDialog<LoginDialog>();
    });
    AddButtonClick("noUser/signUp", [this] {
        Close();
        SDialogManager::instance().OpenDialog<RegisterDialog>();
    });
    AddButtonClick("TAC", [] { sdk::Sdk::Jump2TermsUse(""); });
    AddButtonClick("PP", [] { sdk::Sdk::Jump2PrivacyCenter(""); });
    AddButtonClick(
        "CU", [] { platform::Application::OpenURL(core::GameConfig::instance().contactUsUrl); });
    AddButtonClick("haveLogin/Logout", [this] { Logout(); });
    AddButtonClick("haveLogin/Cancel", [this] { AskDeletion(); });
}

void AccountDialog::Refresh() {
    // The close listener and late replies can get here without a page, so a missing panel simply
    // ends the refresh.
    if (!panel()) return;
    const LoginNetManager& client = LoginNetManager::instance();
    const bool in = client.isLogin();
    if (auto* text = core::UGUIExtensions::FindCom<platform::Text>(panel(), "accountText")) {
        text->supportRichText = false;
        // Taken on the first refresh only: later names are fitted starting from the page's own
        // size, not from whatever size an earlier, longer name left on the label.
        if (accountTextSize_ == 0) accountTextSize_ = text->fontSize;
        text->text = !in ? "No User" : !client.phono.empty() ? client.phono : client.account;
        AccountUi::FitText(*text, accountTextSize_, kMinEmailSize);
    }
    if (auto* t = panel()->Find("noUser")) t->gameObject()->SetActive(!in);
    if (auto* t = panel()->Find("haveLogin")) t->gameObject()->SetActive(in);
}

void AccountDialog::Logout() {
    AccountUi::ShowLoading();
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    bool sent =
        LoginNetManager::instance().SendLogout([weak](const LoginNetManager::Envelope<bool>& env) {
            AccountUi::HideLoading();
            auto self = std::static_pointer_cast<AccountDialog>(weak.lock());
            if (env.isSuccess()) {
                AccountUi::Toast("Logout Successful");
            } else if (env.message.empty()) {
                // A failure without a message is treated as no answer from the server, so the page
                // gives way to the connection notice. With a message the page stays open and the
                // text is shown.
                if (self) self->Close();
                SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
            } else {
                AccountUi::Toast("Logout Error: " + AccountFlows::ServerText(env.message));
            }
            if (self) self->Refresh();
        });
    // When nothing was sent, the loading page is taken down here instead of in the reply handler.
    if (!sent) {
        AccountUi::HideLoading();
        Refresh();
    }
}

void AccountDialog::AskDeletion() {
    auto confirm = SDialogManager::instance().OpenDialog<AccountDeletionDialog>();
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    // The callback is attached after the dialog has opened, and only if one was returned; Delete
    // then needs both a yes and this dialog still existing.
    if (confirm)
        confirm->SetDeleteCallBack([weak](bool yes) {
            auto self = std::static_pointer_cast<AccountDialog>(weak.lock());
            if (yes && self) self->Delete();
        });
}

void AccountDialog::Delete() {
    // Copied before the request: the stored data is removed for the account that asked, even if
    // the manager's account has changed by the time the reply comes.
    const std::string email = LoginNetManager::instance().account;
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    LoginNetManager::instance().SendDeleteAccount(
        [weak, email](const LoginNetManager::Envelope<bool>& env) {
            auto self = weak.lock();
            if (env.isSuccess()) {
                AccountUi::Toast("Cancel Account Successful");
                // Every key of this device goes, the store is saved empty, the app ends.
                core::PlayerPrefsMgr::DeleteAccount(email);
                if (self) self->Close();
            } else if (env.message.empty()) {
                if (self) self->Close();
                SDialogManager::instance().OpenDialog<NoNetWorkDialog>();
            } else {
                AccountUi::Toast("Logout Error: " + AccountFlows::ServerText(env.message));
            }
        });
}

}  // namespace account
