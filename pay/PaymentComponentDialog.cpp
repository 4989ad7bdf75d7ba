/*
 * Turns one set of product and pay data into a page of channel buttons, and a press on one of them
 * into a pay link opened in the browser. InitData stores the data, OnEnter fills in the product
 * and BuildChannels makes the buttons, whose clicks run GetLink. The stored data lasts until
 * OnClose, so whatever needs it must run or copy it before the dialog closes. Icons and links are
 * answered later through callbacks: the icon callback checks that its page is still open, and the
 * link callback uses nothing of the dialog.
 */
#include "pay/PaymentComponentDialog.h"

#include <cmath>
#include <cstdio>

#include "core/UGUIExtensions.h"
#include "net/NetLog.h"
#include "pay/PayManager.h"
#include "pay/PayUi.h"
#include "pay/WebPayManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace pay {
namespace {

using core::UGUIExtensions;
using platform::GameObject;
using platform::Transform;

void SetText(Transform* root, std::string_view path, const std::string& text) {
    if (auto* t = UGUIExtensions::FindCom<platform::Text>(root, path)) t->text = text;
}

void Show(Transform* root, std::string_view path, bool shown) {
    if (!root) return;
    if (Transform* t = root->Find(path)) t->gameObject()->SetActive(shown);
}

}  // namespace

// Works from the fixed "%.2f" text, which has a point, so stripping zeros stops there at the
// latest: 100 gives "100.00", then "100.", then "100", and 10.5 gives "10.50", then "10.5".
std::string PaymentComponentDialog::PriceText(double price) {
    double cents = std::round(price * 100.0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", cents / 100.0);
    std::string text = buf;
    // Shortest form: no zeros after the point, no point without decimals.
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative price such as -0.001 rounds to minus zero and prints "-0.00", which the
    // stripping leaves as "-0".
    return text == "-0" ? "0" : text;
}

std::string PaymentComponentDialog::PageAddress(const std::string& link) {
    return link + "?uniwebview=1";
}

void PaymentComponentDialog::InitData(const core::EventArgs& args) {
    if (args.empty()) return;
    // The pointer form of any_cast gives null for an argument of another type, so a wrong argument
    // leaves hasData_ as it was instead of throwing.
    if (const auto* data = std::any_cast<PaymentComponentData>(&args[0])) {
        curData_ = *data;
        hasData_ = true;
    }
}

void PaymentComponentDialog::OnEnter() {
    // Reset before the data check, so a dialog opened without data shows no result or channels of
    // an earlier opening.
    payStatue = 0;
    channelInfos_.clear();
    if (!hasData_) return;
    Transform* root = panel();
    SetText(root, "bg/top/price/cash", "$" + curData_.priceTxt);
    SetText(root, "bg/top/goods/cash", std::to_string(curData_.goods));
    if (auto* icon = UGUIExtensions::FindCom<platform::UIImage>(root, "bg/top/goods/icon")) {
        auto sprite = platform::Resources::Load<platform::Sprite>(curData_.goodsIcon);
        // The icon node is hidden when the sprite can't be loaded, so the template's own picture
        // doesn't stand in for the product.
        icon->gameObject()->SetActive(sprite && !sprite->isMissing());
        if (sprite && !sprite->isMissing()) {
            icon->sprite = sprite;
            UGUIExtensions::SetNativeSizeKeepHeight(icon);
        }
    }
    BuildChannels();
}

void PaymentComponentDialog::BuildChannels() {
    Transform* root = panel();
    Transform* templ = root ? UGUIExtensions::FindChildByName(root, "payChannel") : nullptr;
    if (!templ) return;
    struct Entry {
        ChannelInfo channel;
        const Attributions* group;
    };
    // Flattened first, so that an empty configuration can be told from a filled one before the
    // template is touched. The group pointers point into curData_, which must not change while
    // this runs.
    std::vector<Entry> entries;
    for (const Attributions& a : curData_.payList.attributions)
        for (const ChannelInfo& c : a.channel_infos) entries.push_back({c, &a});
    if (entries.empty()) {
        templ->gameObject()->SetActive(false);
        return;
    }
    templ->gameObject()->SetActive(true);
    std::weak_ptr<core::SDialog> weak = weak_from_this();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        channelInfos_.push_back(e.channel);
        GameObject* node = i == 0 ? templ->gameObject()
                                  : platform::Instantiate(templ->gameObject(), templ->parent());
        // Copies are taken from the first button after it was set up, so name, texts, visibility
        // and click are set again on each node.
        node->name = "payChannel";
        Transform* t = &node->transform();
        SetText(t, "default/channelText", e.group->desc);
        SetText(t, "caption", e.group->desc);
        Show(t, "default", true);
        Show(t, "image", false);
        Show(t, "caption", false);
        // Held by value in the click handler, because entries is gone when the player presses.
        const std::string code = e.channel.channel_code;
        if (auto* button = node->GetComponent<platform::Button>()) {
            button->onClick.RemoveAllListeners();
            AddButtonClick(button, [this, code] {
                // GetLink has to come before Close: OnClose clears hasData_, and GetLink then
                // returns without asking for anything.
                GetLink(code);
                Close();
            });
        }
        platform::Ref<GameObject> ref(node);
        // Example: a page opened with serial 0 is closed, which makes it 1, and opened again. An
        // icon asked for by the first page still carries 0 and is dropped, though the dialog is
        // open.
        int serial = openSerial_;
        WebPayManager::LoadPayIcon(
            e.channel.initialize_key.h5_host + e.group->icon,
            [weak, ref, serial](std::shared_ptr<platform::Sprite> sprite) {
                auto self = std::static_pointer_cast<PaymentComponentDialog>(weak.lock());
                // Only into the page it was asked for, while that page is open.
                if (!self || !self->isOpen() || self->openSerial_ != serial || !ref) return;
                Transform* t = &ref->transform();
                // The label stays in "default" until there is an "image" node to take the icon, so
                // the button is readable while the icon loads.
                if (auto* image = UGUIExtensions::FindCom<platform::UIImage>(t, "image")) {
                    image->sprite = sprite;
                    Show(t, "image", true);
                    Show(t, "default", false);
                    Show(t, "caption", true);
                }
            });
    }
}

void PaymentComponentDialog::InitTouchListener() {
    AddButtonClick(
        "bg/top/closeBtn", [this] { Close(); }, 0.5f);
}

void PaymentComponentDialog::OnClose() {
    curData_ = PaymentComponentData{};
    hasData_ = false;
    ++openSerial_;
}

void PaymentComponentDialog::GetLink(const std::string& chooseChannel) {
    if (!hasData_) return;
    // Copied: the dialog closes (and forgets its data) before the answer comes.
    PaymentComponentData data = curData_;
    PayUi::ShowLoading();
    PayManager::GetPayLink(data, data.priceTxt, PayConfig::OrderType, chooseChannel, data.payList,
                           [](bool ok, const PayLinkResp& resp) {
                               // Hidden before the checks, so a failed request or a refused
                               // address doesn't leave the loading view up.
                               PayUi::HideLoading();
                               if (!ok) return;
                               if (!PayUi::IsWebAddress(resp.link)) {
                                   platform::log::Warn(
                                       "PaymentComponentDialog: the pay link is no http(s) "
                                       "address; not opened: " +
                                       net::NetLog::Text(resp.link));
                                   return;
                               }
                               PayUi::OpenUrl(PageAddress(resp.link));
                           });
}

// "pay_success" and "pay_failed" only record the result, the later one winning; "pay_confirm"
// closes, and asks for rewards only if the recorded result is 1. Other texts change nothing.
void PaymentComponentDialog::H5PayBack(const std::string& result) {
    if (result == "pay_failed") {
        payStatue = 2;
    } else if (result == "pay_success") {
        payStatue = 1;
    } else if (result == "pay_confirm") {
        if (payStatue == 1) WebPayManager::instance().RequestRewardList();
        Close();
    }
}

}  // namespace pay
