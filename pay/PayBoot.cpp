/*
 * Hooks the pay side into the boot object and the currency by filling their callback slots, and
 * sends the start's configuration requests. The callbacks fetch the managers when they run, so
 * connecting creates none of them.
 */
#include "pay/PayBoot.h"

#include "core/Currency.h"
#include "core/SPlayer.h"
#include "pay/PayAccount.h"
#include "pay/PurchaseController.h"
#include "pay/SGameDataManager.h"
#include "pay/WebPayManager.h"
#include "platform/engine/ClassState.h"

namespace pay {
namespace {

bool connected = false;

const platform::ClassState::Registrar kReset("pay::PayBoot", [] { connected = false; });

}  // namespace

void ConfigurationCheck(std::function<void()> shopAnswered) {
    auto& pay = WebPayManager::instance();
    pay.GetShopConfigData(std::move(shopAnswered));
    pay.GetGuideOpenData(GuideConfigKey::LevelGuideOpen);
    pay.GetGuideOpenData(GuideConfigKey::GameDurationOpen);
}

void ConnectToBoot() {
    // The service and currency hooks are appended to lists, so a second pass would upload each gem
    // change twice.
    if (connected) return;
    connected = true;
    core::SPlayer::hooks.services.push_back([] {
        WebPayManager::instance();
        SGameDataManager::instance();
    });
    core::SPlayer::hooks.iapInitialised = [] { return PurchaseController::IsInitialized(); };
    core::Currency::isLoggedIn = [] { return PayAccount::IsLogin(); };
    core::Currency::onFetchGems.push_back([] {
        WebPayManager::instance().GetGemNum([](const LoadGameData& data) {
            // Without clientData there is no server balance, and the local gems stay as they are.
            if (data.clientData) SGameDataManager::SetGems(data.clientData->wallet.gem);
        });
    });
    core::Currency::onGemsChanged.push_back(
        [](int gems) { WebPayManager::instance().SaveGemNum(gems); });
}

}  // namespace pay
