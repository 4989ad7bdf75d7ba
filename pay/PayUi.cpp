/*
 * Routes the pay side's visible effects through replaceable functions: when a hook is set it is
 * called instead of the game's own dialog or address opener. The hooks are shared static state,
 * looked at on each call, so a replacement takes effect at once. ShowLoading and HideLoading test
 * separate hooks, so replace both together, or one side acts on the game's dialog alone.
 */
#include "pay/PayUi.h"

#include <cctype>

#include "core/NetLoadingDialog.h"
#include "core/SDialogManager.h"
#include "pay/RewardView.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"

namespace pay {

std::function<void(int, const std::string&)> PayUi::rewardView;
std::function<void(const std::string&)> PayUi::openUrl;
std::function<void()> PayUi::showLoading;
std::function<void()> PayUi::hideLoading;

namespace {

const platform::ClassState::Registrar kReset("pay::PayUi", [] {
    PayUi::rewardView = nullptr;
    PayUi::openUrl = nullptr;
    PayUi::showLoading = nullptr;
    PayUi::hideLoading = nullptr;
});

// The prefix must be lower case, because just s is lowered. The length test comes before s[i] is
// read, so a shorter s simply fails to match.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() ||
            std::tolower(static_cast<unsigned char>(s[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

}  // namespace

void PayUi::ShowReward(int count, const std::string& iconPath) {
    if (rewardView)
        rewardView(count, iconPath);
    else
        RewardView::Show(count, iconPath);
}

void PayUi::OpenUrl(const std::string& url) {
    if (openUrl)
        openUrl(url);
    else
        platform::Application::OpenURL(url);
}

void PayUi::ShowLoading() {
    if (showLoading)
        showLoading();
    else
        core::SDialogManager::instance().OpenDialog<core::NetLoadingDialog>();
}

void PayUi::HideLoading() {
    if (hideLoading)
        hideLoading();
    else
        core::SDialogManager::instance().CloseDialog<core::NetLoadingDialog>();
}

bool PayUi::IsWebAddress(const std::string& url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // The limit counts bytes and includes the scheme.
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    // A host must follow the scheme.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

}  // namespace pay
