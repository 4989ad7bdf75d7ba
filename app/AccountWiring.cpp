/*
 * Fills static callback slots with lambdas, so that account and settings code reaches the pay
 * client and the dialogs without including them. Running it only assigns; the work happens when a
 * slot is called. The lambdas stored in the slots capture nothing and look up their singleton or
 * login object at each call, so none holds a stale pointer.
 */
#include "app/AccountWiring.h"

#include <optional>

#include "account/AccountDialog.h"
#include "account/LoginNetManager.h"
#include "account/UserLoginObj.h"
#include "core/SDialogManager.h"
#include "pay/PayBoot.h"
#include "pay/SGameDataManager.h"
#include "pay/WebPayManager.h"
#include "presentation/GuideView.h"
#include "presentation/SettingsScript.h"

namespace app {

void ConnectAccount() {
    using account::LoginNetManager;
    using account::UserLoginObj;
    // Who is logged in and the purchase gate: the pay side asks the account client
    // itself (pay::PayAccount).
    auto& hooks = LoginNetManager::hooks;
    hooks.getGemNum = [](std::function<void(std::optional<int>)> answer) {
        // `answer` is captured by copy, so it stays valid if the reply comes after this hook has
        // returned.
        pay::WebPayManager::instance().GetGemNum([answer](const pay::LoadGameData& data) {
            // No client data gives nullopt, which the caller can tell from a real balance of 0.
            answer(data.clientData ? std::optional<int>(data.clientData->wallet.gem)
                                   : std::nullopt);
        });
    };
    hooks.setGemBalance = [](int gems) { pay::SGameDataManager::SetGems(gems); };
    hooks.startCheckWebRecharge = [](bool atOnce) {
        pay::WebPayManager::instance().StartCheckWebRecharge(atOnce);
    };
    hooks.stopCheckWebRecharge = [] { pay::WebPayManager::instance().StopCheckWebRecharge(); };

    UserLoginObj::hooks.configurationCheck = pay::ConfigurationCheck;
    // This one runs the other way, from pay to account; with no login object alive the event is
    // dropped, not kept for later.
    pay::WebPayManager::onGameDurationConfig = [] {
        if (auto* root = UserLoginObj::instance.get()) root->OpenGameDurationGuideConTime();
    };
    UserLoginObj::hooks.openRatingDialog = [] {
        auto* root = UserLoginObj::instance.get();
        // The key is read as the dialog opens; without a login object it falls back to
        // GameDurationOpen.
        core::SDialogManager::instance().OpenDialog<presentation::GuideView>(
            {root ? root->curGuideConfigKey : core::GuideConfigKey::GameDurationOpen});
    };
    presentation::SettingsScript::openAccount = [] {
        core::SDialogManager::instance().OpenDialog<account::AccountDialog>();
    };
}

}  // namespace app
