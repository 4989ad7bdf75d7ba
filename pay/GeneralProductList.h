#pragma once
// A list of the gem shop: the products of one item type (ShopType: 1 gems, 2
// medals), one copy of the item template Item per product under Content, in
// ProductId order. It fills itself once, when the shop can sell: with IapModel on
// once the store has started (SPlayer's OnIAPInitFinish), otherwise once the
// catalogue is loaded (OnGetShopConfigFinish); at once when that already holds.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
}

namespace pay {

class GeneralProductList : public platform::Component {
  public:
    GeneralProductList() = default;
    GeneralProductList(const GeneralProductList&) = default;

    platform::Ref<platform::GameObject> Item;     // the item template (hidden)
    platform::Ref<platform::GameObject> Content;  // parent of the items
    int ShopType = 1;

    void UpdateList();
    // Items made so far.
    int itemCount() const { return static_cast<int>(made_->size()); }

    void Start() override;
    void OnDestroy() override;

  private:
    platform::Routine RefreshShop();
    platform::NotCopied<std::vector<platform::Ref<platform::GameObject>>> made_;
};

}  // namespace pay
