#pragma once
// Store purchases of gem and medal packs (the game configuration's IapModel on): the
// one component that talks to the platform's store (platform::StorePurchase). It
// registers the gem shop's products as consumables, gives their localised prices,
// starts purchases, and credits gems when the store reports one complete.
//
//   pay::PurchaseController::instance().Init();          // after the catalogue came
//   pay::PurchaseController::instance().BuyProduct("kurn.gem2");
//
// - Start: the services core first (its answer may come on another thread and is
//   posted back to the main thread), then the store with every shop item's store id.
//   A store that fails to start is asked again, at most three times in a run; a
//   failed services core ends the start for the run.
// - Every purchase is completed at once (consumables, no receipts kept). Gems are
//   credited on the store's word: CreditPurchase is the one place that does it,
//   where a receipt check would go.
// - With IapTest on every purchase buys the test product, which credits 10000 gems.
// - Before initialisation purchases are refused with a log line; prices read "".
// Main thread only. The component lives on its own object for the whole run.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/StorePurchase.h"

namespace pay {

class PurchaseController : public platform::Component {
  public:
    PurchaseController();
    PurchaseController(const PurchaseController&) = delete;
    ~PurchaseController() override;

    static constexpr int kTestGems = 10000;
    // Retries after the first failed store start.
    static constexpr int kMaxRetries = 3;

    // The controller (made on first use).
    static PurchaseController& instance();
    static bool HasInstance();
    // Class-wide: set when the store started, cleared with the class state.
    static platform::IStoreController* m_StoreController;
    static platform::IExtensionProvider* m_StoreExtensionProvider;

    // Posts to the main thread (captured at creation: the SDK's main-thread queue).
    std::function<void(std::function<void()>)> _tavroContext;
    int initTime = 0;

    void Init();
    void InitializePurchasing();
    static bool IsInitialized();
    std::string GetPrice(const std::string& product) const;
    const platform::StoreProduct* GetProductInfo(const std::string& id) const;
    void BuyProduct(std::string productId);
    void RestorePurchases();

    // Store callbacks.
    void OnInitialized(platform::IStoreController& controller,
                       platform::IExtensionProvider& extensions);
    void OnInitializeFailed(platform::InitializationFailureReason reason,
                            const std::string& message);
    void OnInitializeFailed(platform::InitializationFailureReason reason);
    platform::PurchaseProcessingResult ProcessPurchase(const platform::StoreProduct& product);
    void OnPurchaseFailed(const platform::StoreProduct& product,
                          platform::PurchaseFailureReason reason);

  private:
    // Gems for a product the store says was bought; the one crediting path.
    static void CreditPurchase(const platform::StoreProduct& product);
    // Gives the development store the catalogue's prices in the player's currency.
    static void PriceDevelopmentStore();
    void StartStore();

    std::shared_ptr<platform::IStoreListener> listener_;
    bool starting_ = false;
};

}  // namespace pay
