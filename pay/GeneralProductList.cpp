/*
 * Waits for the event that says products are ready, then builds the rows of one product type.
 * Start picks the event by IapModel, UpdateList drops the listener before it starts the coroutine,
 * and RefreshShop makes the copies a frame later.
 */
#include "pay/GeneralProductList.h"

#include "core/GameConfig.h"
#include "core/SPlayer.h"
#include "pay/GeneralProductLisItem.h"
#include "pay/Util.h"
#include "platform/engine/GameObject.h"

namespace pay {

void GeneralProductList::Start() {
    platform::Ref<GeneralProductList> self(this);
    auto update = [self] {
        if (self) self->UpdateList();
    };
    if (core::GameConfig::instance().IapModel)
        core::SPlayer::listener.OnIAPInitFinish(this, update);
    else
        core::SPlayer::listener.OnGetShopConfigFinish(this, update);
}

void GeneralProductList::OnDestroy() {
    core::SPlayer::listener.Remove(this);
}

void GeneralProductList::UpdateList() {
    // Once: the event may come again (a second catalogue answer).
    core::SPlayer::listener.Remove(this);
    if (Item && Content) StartCoroutine(RefreshShop());
}

platform::Routine GeneralProductList::RefreshShop() {
    co_await platform::NextFrame();
    const std::vector<GeneralProductItemData>& list = Util::GetShopItemData();
    if (list.empty()) co_return;
    for (const GeneralProductItemData& product : list) {
        // The template or the parent may be gone after the frame's wait, so both are tested again
        // for each product.
        if (product.itemType != ShopType || !Item || !Content) continue;
        platform::GameObject* copy = platform::Instantiate(Item.get(), &Content->transform());
        copy->SetActive(true);
        if (auto* item = copy->GetComponent<GeneralProductLisItem>()) item->SetData(product);
        copy->transform().localScale = {1, 1};
        // Only x and y go to 0; the depth the copy came with is kept.
        copy->transform().localPosition = {0, 0, copy->transform().localPosition.z};
        made_->emplace_back(copy);
    }
}

}  // namespace pay
