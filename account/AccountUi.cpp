#include "account/AccountUi.h"

#include "core/NetLoadingDialog.h"
#include "core/SDialogManager.h"
#include "core/UIManager.h"
#include "platform/engine/ClassState.h"

namespace account {

std::function<void(const std::string&)> AccountUi::toast;
bool AccountUi::loadingPage = true;

namespace {
const platform::ClassState::Registrar kReset("account::AccountUi", [] {
    AccountUi::toast = nullptr;
    AccountUi::loadingPage = true;
});
}  // namespace

void AccountUi::Toast(const std::string& message) {
    if (toast) {
        toast(message);
        return;
    }
    if (auto* ui = core::UIManager::instance()) ui->ShowTips(message);
}

void AccountUi::ShowLoading() {
    if (loadingPage) core::SDialogManager::instance().OpenDialog<core::NetLoadingDialog>();
}

void AccountUi::HideLoading() {
    if (loadingPage) core::SDialogManager::instance().CloseDialog<core::NetLoadingDialog>();
}

}  // namespace account
