#pragma once
// How the account layer shows what it does: short toasts and the network loading
// page. The game uses the dialog framework (UIManager tips, NetLoadingDialog); the
// command-line tool, which has no window, prints the toasts and shows no page.
// Main thread only; reset with the class state.

#include <functional>
#include <string>

namespace account {

struct AccountUi {
    // Replaces the toast; null: UIManager::ShowTips.
    static std::function<void(const std::string&)> toast;
    // Whether requests that ask for the loading page get it.
    static bool loadingPage;

    static void Toast(const std::string& message);
    static void ShowLoading();
    static void HideLoading();
};

}  // namespace account
