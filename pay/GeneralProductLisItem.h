#pragma once
// One product of a gem shop list: its picture ("ima/" + ItemImageName), title,
// description, price and count, and its buy button.
//
// The price: with IapModel on, the store's localised price; otherwise the catalogue's
// dollars in the player's currency (pay::currency::Currency, "$10" for dollars), or
// roubles when the pay server prices in roubles (ParamConfigs::IsRUS). The payment
// itself is in dollars either way.
// Buying: with IapModel on, PurchaseController::BuyProduct(IapProductId); otherwise
// WebPayManager::RequestPay(ProductId).

#include <string>

#include "pay/GeneralProductItemData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Text;
class UIImage;
}  // namespace platform

namespace pay {

class GeneralProductLisItem : public platform::Component {
  public:
    GeneralProductLisItem() = default;
    GeneralProductLisItem(const GeneralProductLisItem&) = default;

    platform::Ref<platform::UIImage> propIma;
    platform::Ref<platform::Button> Buy;
    platform::Ref<platform::Text> ProductTitle;
    platform::Ref<platform::Text> ProductDescribe;
    platform::Ref<platform::Text> Price;
    platform::Ref<platform::Text> PropCount;

    // The web-pay price text of a dollar price (see above).
    static std::string WebPriceText(float usd);

    void SetData(const GeneralProductItemData& data);
    void BuyItem();
    const GeneralProductItemData& data() const { return _generalProduct; }

  private:
    GeneralProductItemData _generalProduct;
    platform::NotCopied<bool> hasData_;
    platform::NotCopied<bool> bound_;
};

}  // namespace pay
