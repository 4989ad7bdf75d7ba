#pragma once
// How the pay side shows what it does: the reward view for credited gems, the
// network loading page, and the system browser for payment pages. In the game these
// are the dialogs and the platform's address opener; a tool without a window
// replaces them (prints, records).
//
// Main thread only; a class-state reset puts the game's ones back.

#include <functional>
#include <string>

namespace pay {

struct PayUi {
    // Null: RewardView::Show (one view after the other).
    static std::function<void(int count, const std::string& iconPath)> rewardView;
    // Null: platform::Application::OpenURL (no shell).
    static std::function<void(const std::string& url)> openUrl;
    // Null: core::NetLoadingDialog through the dialog manager.
    static std::function<void()> showLoading;
    static std::function<void()> hideLoading;

    static void ShowReward(int count, const std::string& iconPath);
    static void OpenUrl(const std::string& url);
    static void ShowLoading();
    static void HideLoading();

    // Whether an address from outside may be opened: http or https, a host, and no
    // spaces or control characters.
    static bool IsWebAddress(const std::string& url);
};

}  // namespace pay
