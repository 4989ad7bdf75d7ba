/*
 * Routes the account layer's output to the game's dialogs or to a replacement: toasts go to the
 * toast hook first, the loading calls depend on loadingPage, and FitText shrinks and then cuts a
 * text to its rectangle.
 */
#include "account/AccountUi.h"

#include "core/NetLoadingDialog.h"
#include "core/SDialogManager.h"
#include "core/UIManager.h"
#include "platform/engine/ClassState.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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

void AccountUi::FitText(platform::Text& t, int fullSize, int minSize) {
    t.fontSize = fullSize;
    auto* rt = t.GetComponent<platform::RectTransform>();
    if (!rt) return;
    const platform::Rect room = rt->rect();
    // Half a unit over is accepted: a width of 100.4 fits a room of 100.
    auto fits = [&] {
        const platform::Vec2 need = t.PreferredSize();
        return t.wrap ? need.y <= room.height + 0.5f : need.x <= room.width + 0.5f;
    };
    while (t.fontSize > minSize && !fits()) --t.fontSize;
    if (fits()) return;
    std::string kept = t.text;
    while (!kept.empty()) {
        // One character off the end (a whole UTF-8 sequence).
        size_t cut = kept.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
        // A two-byte character such as C3 A9 goes whole: A9 is a continuation byte, so the cut
        // steps back to C3.
        kept.erase(cut);
        t.text = kept + "\u2026";
        if (fits()) return;
    }
}

void AccountUi::ShowLoading() {
    if (loadingPage) core::SDialogManager::instance().OpenDialog<core::NetLoadingDialog>();
}

void AccountUi::HideLoading() {
    // The flag must not change between ShowLoading and this call, or the opened page stays open.
    if (loadingPage) core::SDialogManager::instance().CloseDialog<core::NetLoadingDialog>();
}

}  // namespace account
