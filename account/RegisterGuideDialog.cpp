/*
 * Invites the player to register under the application's name and leads on to the registration
 * dialog.
 */
#include "account/RegisterGuideDialog.h"

#include "account/AccountUi.h"
#include "account/RegisterDialog.h"
#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "platform/ui/Text.h"
#include "sdk/Sdk.h"

namespace account {

void RegisterGuideDialog::OnEnter() {
    if (auto* text = core::UGUIExtensions::FindCom<platform::Text>(panel(), "gameName")) {
        // With rich text off, angle brackets in the name stay visible characters instead of being
        // read as formatting.
        text->supportRichText = false;
        text->text = sdk::Sdk::GetAppName();
        AccountUi::FitText(*text, text->fontSize, kMinEmailSize);
    }
}

void RegisterGuideDialog::InitTouchListener() {
    AddButtonClick("closeBtn", [this] { Close(); });
    AddButtonClick("signUpBtn", [this] {
        // Nothing after Close uses this dialog's members.
        Close();
        core::SDialogManager::instance().OpenDialog<RegisterDialog>();
    });
}

}  // namespace account
