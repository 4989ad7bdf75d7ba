/*
 * Shows the shop page and keeps its tabs, loading icon and retry button in step with the shop's
 * state. Entering selects the remembered tab, registers for the event that says the shop can sell,
 * and asks for the catalogue if none has arrived in this run. That event leads to Ready, while a
 * request that ends without a catalogue brings up the retry button. The serial number changes at
 * every opening and closing, so callbacks left over from an earlier opening do nothing.
 */
#include "pay/ShopDialog.h"

#include "core/GameConfig.h"
#include "core/SPlayer.h"
#include "core/UGUIExtensions.h"
#include "core/Util.h"
#include "pay/GeneralProductList.h"
#include "pay/PurchaseController.h"
#include "pay/WebPayManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace pay {
namespace {

using core::UGUIExtensions;
using platform::Transform;

void Show(Transform* root, std::string_view path, bool shown) {
    if (!root) return;
    if (Transform* t = root->Find(path)) t->gameObject()->SetActive(shown);
}

// The open tab's label is bright, the other one's muted.
void LightLabel(Transform* root, std::string_view path, bool lit) {
    if (auto* label = UGUIExtensions::FindCom<platform::Text>(root, path))
        label->color =
            lit ? platform::Color::Rgb(250, 236, 200) : platform::Color::Rgb(150, 138, 118);
}

}  // namespace

void ShopDialog::OnInit() {
    SetContentWith("ShopPage");
    Transform* root = panel();
    if (!root) return;
    if (auto* bg = UGUIExtensions::FindCom<platform::RectTransform>(root, "bg")) {
        platform::Vec2 screen = platform::Canvas::screenSize();
        bool landscape = screen.y < screen.x;
        float side = landscape ? 200.0f : 50.0f;
        float ends = landscape ? 50.0f : 200.0f;
        bg->anchorMin = {0, 0};
        bg->anchorMax = {1, 1};
        // Offsets are measured inwards from the stretched anchors, hence the negative signs for
        // the opposite corner. In landscape a parent of 1920 x 1080 leaves a panel of 1520 x 980.
        // A square screen counts as portrait.
        bg->SetOffsetMin({side, ends});
        bg->SetOffsetMax({-side, -ends});
    }
    if (Transform* icon = UGUIExtensions::FindChildByName(root, "loadingIcon"))
        icon->gameObject()->SetActive(true);
    ShowRetry(false);
}

void ShopDialog::OnEnter() {
    SelectTab(tab_);
    int serial = ++serial_;
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    auto ready = [weak, serial] {
        auto self = std::static_pointer_cast<ShopDialog>(weak.lock());
        if (self && self->isOpen() && self->serial_ == serial) self->Ready();
    };
    // Registered before the request goes out, so that the event cannot pass unheard. With IapModel
    // the catalogue alone is not enough, and the store's start is awaited instead.
    if (core::GameConfig::instance().IapModel)
        core::SPlayer::listener.OnIAPInitFinish(this, ready);
    else
        core::SPlayer::listener.OnGetShopConfigFinish(this, ready);
    if (!core::Util::ShopConfigInit) Retry();
}

void ShopDialog::Retry() {
    ShowRetry(false);
    if (core::Util::ShopConfigInit) return;
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    int serial = serial_;
    WebPayManager::instance().GetShopConfigData([weak, serial] {
        auto self = std::static_pointer_cast<ShopDialog>(weak.lock());
        if (!self || !self->isOpen() || self->serial_ != serial) return;
        // Success needs nothing here, since Ready answers the shop event; the flag still being
        // unset means that the request brought no catalogue.
        if (!core::Util::ShopConfigInit) self->ShowRetry(true);
    });
}

void ShopDialog::Ready() {
    core::SPlayer::listener.Remove(this);
    if (Transform* icon = UGUIExtensions::FindChildByName(panel(), "loadingIcon"))
        icon->gameObject()->SetActive(false);
    ShowRetry(false);
}

bool ShopDialog::loading() const {
    Transform* icon = UGUIExtensions::FindChildByName(panel(), "loadingIcon");
    return icon && icon->gameObject()->activeSelf();
}

void ShopDialog::ShowRetry(bool shown) {
    if (Transform* retry = UGUIExtensions::FindChildByName(panel(), "retry"))
        retry->gameObject()->SetActive(shown);
}

// Anything but Medals falls back to Gems, so 0 or 7 opens the gem tab. The choice is remembered in
// tab_, and OnEnter applies it again.
void ShopDialog::SelectTab(int shopType) {
    tab_ = shopType == Medals ? Medals : Gems;
    Transform* root = panel();
    Show(root, "bg/lists/gems", tab_ == Gems);
    Show(root, "bg/lists/medals", tab_ == Medals);
    Show(root, "bg/tabs/gems/on", tab_ == Gems);
    Show(root, "bg/tabs/medals/on", tab_ == Medals);
    LightLabel(root, "bg/tabs/gems/label", tab_ == Gems);
    LightLabel(root, "bg/tabs/medals/label", tab_ == Medals);
}

void ShopDialog::InitTouchListener() {
    AddButtonClick("bg/closeBtn", [this] { Close(); });
    AddButtonClick("bg/tabs/gems", [this] { SelectTab(Gems); });
    AddButtonClick("bg/tabs/medals", [this] { SelectTab(Medals); });
    if (Transform* retry = UGUIExtensions::FindChildByName(panel(), "retry"))
        if (auto* button = retry->gameObject()->GetComponent<platform::Button>())
            AddButtonClick(button, [this] { Retry(); });
}

void ShopDialog::OnClose() {
    core::SPlayer::listener.Remove(this);
    // Outdates the callback of a catalogue request still on its way, even if the dialog is opened
    // again before the answer comes.
    ++serial_;
}

void ShopDialog::OnExit() {}

}  // namespace pay
