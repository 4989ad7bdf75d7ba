/*
 * Opens one account dialog by name, filled with fixed sample input, once the game is past its
 * starting scenes. ArmDevDialog adds a hook that runs before each frame's update, waits for a
 * usable scene, lets some frames go by and then calls Open a single time. The names in
 * DevDialogNames and the branches of Open have to be kept in step by hand: a listed name without a
 * branch passes ValidDialog and is logged as opened, yet shows nothing.
 */
#include "app/DevDialogs.h"

#include <algorithm>
#include <memory>

#include "account/AccountDeletionDialog.h"
#include "account/AccountDialog.h"
#include "account/AccountUi.h"
#include "account/ForgotPasswordDialog.h"
#include "account/LoginDialog.h"
#include "account/LoginNetManager.h"
#include "account/NoNetWorkDialog.h"
#include "account/RegisterDialog.h"
#include "account/RegisterEmailConfirmDialog.h"
#include "account/RegisterGuideDialog.h"
#include "account/ResetPasswordDialog.h"
#include "core/SDialogManager.h"
#include "core/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Dropdown.h"

namespace app {
namespace {

using namespace account;
using core::SDialogManager;

void Open(const std::string& name) {
    auto& dialogs = SDialogManager::instance();
    // Three names share the login dialog. "login" stays on the page it opens with and returns
    // early; the other two go on to the phone page, where "dial-codes" also unfolds the list and
    // leaves without a toast.
    if (name == "login" || name == "login-phone" || name == "dial-codes") {
        auto d = dialogs.OpenDialog<LoginDialog>();
        if (name == "login") {
            d->form()->SetEmailText("ana@example.com");
            d->form()->SetPwdText("secret");
            d->MarkWrongCredentials("Wrong e-mail or password.");
            AccountUi::Toast("Register Successful");
            return;
        }
        d->SwitchTo(AccountType::Phone);
        d->form()->SelectDialCode("44");
        d->form()->SetPwdText("abc");
        // Called after the fields are filled, so that the check sees these values.
        d->form()->CheckInputTextFormat();
        if (name == "dial-codes") {
            // Opened once the page has popped in, as a player's tap would: the list is
            // placed under the control where it stands then.
            auto* t = d->panel()->Find("content/phone/inputPhone/dropdown");
            // The path has to match the dialog's node names. If the node or its component is not
            // found, the Ref is empty and the page is still shown, just without the open list.
            platform::Ref<platform::Dropdown> list(
                t ? t->gameObject()->GetComponent<platform::Dropdown>() : nullptr);
            SDialogManager::timer().SetTimer(
                0.5f,
                [list] {
                    // Tested when the timer fires, half a second after the dialog was opened, and
                    // not when it is set.
                    if (list) list->Show();
                },
                "", 1);
            return;
        }
        AccountUi::Toast("Login Successful");
    } else if (name == "register") {
        auto d = dialogs.OpenDialog<RegisterDialog>();
        d->SwitchTo(AccountType::Phone);
        d->form()->SetEmailText("ana b@example.com");
        d->form()->SelectDialCode("44");
        d->form()->SetPhoneText("7700900123");
        d->form()->SetPwdText("secret1");
        // Differs from the password above in its last character, so the two fields do not match
        // when the format check runs.
        d->form()->SetPwdConfirmText("secret2");
        d->Sign();  // the agreement is not given yet: its mark shows
        d->form()->CheckInputTextFormat();
        AccountUi::Toast("Register Error: This account is already registered.");
    } else if (name == "confirm") {
        // The second argument is an empty std::function, so the dialog's outcome is not reported
        // back to this code.
        dialogs.OpenDialog<RegisterEmailConfirmDialog>(
            {std::string("ana@example.com"), std::function<void(bool)>()});
        AccountUi::Toast("Register Error: The server is busy, try again.");
    } else if (name == "signup") {
        dialogs.OpenDialog<RegisterGuideDialog>();
        AccountUi::Toast("Sign up to buy gems");
    } else if (name == "forgot") {
        auto d = dialogs.OpenDialog<ForgotPasswordDialog>();
        // The domain has no dot, unlike the addresses typed in the other branches.
        d->form()->SetEmailText("ana@example");
        d->form()->CheckInputTextFormat();
        AccountUi::Toast("Error: Too many code requests, try again later.");
    } else if (name == "reset") {
        auto d = dialogs.OpenDialog<ResetPasswordDialog>({std::string("ana@example.com")});
        d->form()->SetSecureCodeText("50");
        d->form()->SetPwdText("new-secret");
        // The same text as the password above, so the pair matches, in contrast to the register
        // page.
        d->form()->SetPwdConfirmText("new-secret");
        d->form()->CheckInputTextFormat();
        AccountUi::Toast("Send Secure Code Successful");
    } else if (name == "nonet") {
        dialogs.OpenDialog<NoNetWorkDialog>();
        AccountUi::Toast("Register Error: no answer");
    } else if (name == "account" || name == "account-signed-in") {
        if (name == "account-signed-in") {
            // Shown as signed in without a server: memory only, nothing stored.
            auto& client = LoginNetManager::instance();
            // Set before the dialog opens so that it finds them already there. They sit in the
            // shared instance and nothing here clears them, so they stay after the dialog is
            // closed.
            client.loginId = "48213377";
            client.account = "ana@example.com";
        }
        dialogs.OpenDialog<AccountDialog>();
        AccountUi::Toast(name == "account" ? "Logout Successful" : "Login Successful");
    } else if (name == "delete") {
        dialogs.OpenDialog<AccountDeletionDialog>();
        AccountUi::Toast("Logout Error: The account is locked");
    }
}

}  // namespace

const std::vector<std::string>& DevDialogNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {
        "login",  "login-phone", "dial-codes", "register", "confirm",           "signup",
        "forgot", "reset",       "nonet",      "account",  "account-signed-in", "delete"};
    return names;
}

bool ValidDialog(const std::string& name) {
    const auto& names = DevDialogNames();
    // An exact match: "Login" and the empty string are both refused.
    return std::find(names.begin(), names.end(), name) != names.end();
}

void ArmDevDialog(const std::string& name) {
    // An empty name means no dialog was asked for, so no hook is added. Other names are not
    // checked here; callers use ValidDialog for that.
    if (name.empty()) return;
    struct State {
        int frames = 0;
        bool done = false;
    };
    // Shared ownership keeps the counters alive after this function returns, and lets the hook
    // change them although a lambda's own captures are const.
    auto st = std::make_shared<State>();
    platform::Engine::AddFrameHook(platform::FramePhase::BeforeUpdate, [st, name] {
        // The hook is not removed, so after the dialog has opened this test is all it does in a
        // frame.
        if (st->done) return;
        // Over the hub when the run starts at Init (the quiet sign-in is done by then).
        const std::string scene = platform::SceneManager::GetActiveSceneName();
        // Frames in these two scenes are not counted. The count is not reset either: after 5
        // counted frames and a return to loading, it goes on with 6.
        if (scene == core::kInitScene || scene == core::kLoadingScene) return;
        // Frames 1 to 19 return here and the 20th opens the dialog.
        if (++st->frames < 20) return;
        // Set before Open, so that the dialog is not opened a second time if Open throws or causes
        // another frame to run.
        st->done = true;
        Open(name);
        platform::log::Info("Dev dialog \"" + name + "\" opened");
    });
}

}  // namespace app
