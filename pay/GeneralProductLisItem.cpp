/*
 * Fills one shop row from a product and starts its purchase. SetData keeps a copy of the product
 * and BuyItem reads that copy at the press, so a later SetData changes what the same button buys.
 * IapModel picks between store and web, both for the price and for the payment.
 */
#include "pay/GeneralProductLisItem.h"

#include "core/GameConfig.h"
#include "core/NumberFormat.h"
#include "core/UGUIExtensions.h"
#include "pay/PurchaseController.h"
#include "pay/WebPayManager.h"
#include "pay/currency/Currency.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace pay {

std::string GeneralProductLisItem::WebPriceText(float usd) {
    if (WebPayManager::IsRUS())
        return core::NumberFormat::General(WebPayManager::ToCurrencyWithUSD(usd)) + " \u20BD";
    return currency::Currency::ToRateMoneySymbolString(static_cast<double>(usd), true);
}

void GeneralProductLisItem::SetData(const GeneralProductItemData& data) {
    _generalProduct = data;
    *hasData_ = true;
    // An empty title or description leaves the text the row already has, as an empty image name
    // leaves its picture.
    if (ProductTitle && !data.ProductTitle.empty()) ProductTitle->text = data.ProductTitle;
    if (ProductDescribe && !data.ProductDescribe.empty())
        ProductDescribe->text = data.ProductDescribe;
    if (core::GameConfig::instance().IapModel) {
        if (Price) Price->text = PurchaseController::instance().GetPrice(data.IapProductId);
    } else if (Price) {
        Price->text = WebPriceText(data.Price);
    }
    if (propIma && !data.ItemImageName.empty()) {
        propIma->sprite = platform::Resources::Load<platform::Sprite>("ima/" + data.ItemImageName);
        core::UGUIExtensions::SetNativeSizeKeepHeight(propIma.get());
    }
    if (PropCount) PropCount->text = std::to_string(data.propCount);
    // SetData may run again on the same row; a second listener would make one press buy twice.
    if (Buy && !*bound_) {
        *bound_ = true;
        platform::Ref<GeneralProductLisItem> self(this);
        Buy->onClick.AddListener([self] {
            if (self) self->BuyItem();
        });
    }
}

void GeneralProductLisItem::BuyItem() {
    if (core::GameConfig::instance().IapModel) {
        PurchaseController::instance().BuyProduct(_generalProduct.IapProductId);
        return;
    }
    // Before SetData the ProductId is still 0, so no web payment is asked for.
    if (*hasData_) WebPayManager::instance().RequestPay(_generalProduct.ProductId, nullptr);
}

}  // namespace pay
