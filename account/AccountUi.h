#pragma once
// How the account layer shows what it does: short toasts and the network loading
// page. The game uses the dialog framework (UIManager tips, NetLoadingDialog); the
// command-line tool, which has no window, prints the toasts and shows no page.
// Main thread only; reset with the class state.

#include <functional>
#include <string>

namespace platform {
class Text;
}

namespace account {

struct AccountUi {
    // Replaces the toast; null: UIManager::ShowTips.
    static std::function<void(const std::string&)> toast;
    // Whether requests that ask for the loading page get it.
    static bool loadingPage;

    static void Toast(const std::string& message);
    static void ShowLoading();
    static void HideLoading();

    // Outside text (a server message, a typed e-mail) kept inside its rectangle: the
    // text at fullSize, then smaller type down to minSize, then cut with an ellipsis.
    // A wrapping text must fit the height, a one-line text the width.
    static void FitText(platform::Text& text, int fullSize, int minSize);
};

// The smallest type an e-mail or a name is shown in before it is cut.
inline constexpr int kMinEmailSize = 14;

}  // namespace account
