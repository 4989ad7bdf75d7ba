#pragma once
// A store for development and tests, behind the StorePurchase interface: it lists
// the products it has been given prices for, and completes or fails purchases on
// command (or completes each at once, for a played game).
//
//   auto store = std::make_shared<platform::DevelopmentStore>();
//   store->SetProduct("kurn.gem1", "$5", 5.0);
//   platform::StorePurchase::Install(store);
//   ... BuyProduct("kurn.gem1") ...
//   store->CompletePurchase("kurn.gem1");   // ProcessPurchase on the next poll
//
// - Initialize lists every configured product that has a price here; the others are
//   missing, as a product left out of a store's console is. With no product listed
//   it fails with NoProductsAvailable.
// - FailInitializations(n) makes the next n store starts fail; FailServices makes the
//   services core fail. The services callback runs on a worker thread, as a phone's
//   services core answers.
// - A purchase of a product that is not listed or not available fails with
//   ProductUnavailable; a second purchase of a product while one is pending fails
//   with ExistingPurchasePending.
// Main thread only (apart from the worker above); listener calls come from Poll().

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/StorePurchase.h"
#include "platform/services/ThreadPool.h"

namespace platform {

class DevelopmentStore : public StorePurchase,
                         private IStoreController,
                         private IExtensionProvider,
                         private IAppleExtensions {
  public:
    DevelopmentStore();
    ~DevelopmentStore() override;

    // --- what the store sells
    // Lists id at this price (replacing an earlier entry).
    void SetProduct(const std::string& id, const std::string& priceText, double price,
                    bool available = true, const std::string& isoCurrency = "USD");
    bool HasProduct(const std::string& id) const;

    // --- what goes wrong on command
    void FailInitializations(int count, InitializationFailureReason reason =
                                            InitializationFailureReason::PurchasingUnavailable);
    // The services core fails with this error from now on; empty: it works again.
    void FailServices(std::string error);
    // Completes every purchase on the next poll instead of waiting for a command.
    void SetAutoComplete(bool on) { autoComplete_ = on; }
    // Acts as the Apple store (Apple() gives the restore extension).
    void SetAppleStore(bool on) { apple_ = on; }

    // --- commands
    // The purchases waiting for a command, oldest first (product ids).
    std::vector<std::string> PendingPurchases() const;
    // The oldest pending purchase of id ends: ProcessPurchase or OnPurchaseFailed on
    // the next poll. False when none is pending.
    bool CompletePurchase(const std::string& id);
    bool FailPurchase(const std::string& id,
                      PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled);

    // --- what happened
    int initializeCalls() const { return initializeCalls_; }
    int servicesCalls() const { return servicesCalls_; }
    bool initialized() const { return initialized_; }
    // Transactions the listener answered Complete or confirmed later, in order.
    const std::vector<std::string>& completedTransactions() const { return completed_; }
    // Transactions the listener left pending and has not confirmed.
    std::vector<std::string> unconfirmedTransactions() const;

    // StorePurchase
    void InitializeServices(std::function<void(bool ok, const std::string& error)> done) override;
    void Initialize(std::shared_ptr<IStoreListener> listener,
                    ConfigurationBuilder builder) override;
    void Poll() override;

  private:
    struct Listed {
        StoreProduct product;
    };
    struct Purchase {
        std::string id;
        std::string transaction;
    };

    // IStoreController
    const StoreProduct* WithID(std::string_view id) const override;
    std::vector<StoreProduct> All() const override;
    void InitiatePurchase(std::string_view id) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;
    // IExtensionProvider
    IAppleExtensions* Apple() override { return apple_ ? this : nullptr; }
    // IAppleExtensions
    void RestoreTransactions(std::function<void(bool result)> result) override;

    void Later(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
    void Deliver(const Purchase& purchase, bool paid, PurchaseFailureReason reason);

    std::map<std::string, StoreProduct> prices_;  // what SetProduct gave
    std::map<std::string, StoreProduct> listed_;  // what the last Initialize listed
    std::shared_ptr<IStoreListener> listener_;
    std::deque<std::function<void()>> queue_;
    std::deque<Purchase> pending_;
    std::vector<std::string> completed_;
    std::map<std::string, StoreProduct> unconfirmed_;  // by transaction id
    int initFailures_ = 0;
    InitializationFailureReason initFailReason_ =
        InitializationFailureReason::PurchasingUnavailable;
    std::string servicesError_;
    bool autoComplete_ = false;
    bool apple_ = false;
    bool initialized_ = false;
    int initializeCalls_ = 0;
    int servicesCalls_ = 0;
    int nextTransaction_ = 1;
    ThreadPool worker_{1};  // last member: joined first, before what its tasks do not touch
};

}  // namespace platform
