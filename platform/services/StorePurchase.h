#pragma once
// The phone's app store, as the game buys consumables through it: an online-services
// core that starts first, then the store, which lists the configured products with
// their localised prices, runs purchases and reports them to a listener.
//
//   auto& store = platform::StorePurchase::instance();
//   store.InitializeServices([](bool ok, const std::string& error) { ... });  // any thread
//   platform::ConfigurationBuilder builder;
//   builder.AddProduct("kurn.gem1", platform::ProductType::Consumable);
//   store.Initialize(listener, builder);  // listener: std::shared_ptr<IStoreListener>
//
// Calling rules:
// - Main thread only, except the InitializeServices callback, which may run on any
//   thread (a phone's services core answers on its own): post its continuation back.
// - Every listener callback runs on the main thread, from the frame poll, never from
//   inside the call that caused it. A listener is held until the store is replaced.
// - The controller and the extension provider handed to OnInitialized stay valid as
//   long as this store is the installed one.
// - A purchase ends in ProcessPurchase or OnPurchaseFailed. A ProcessPurchase answered
//   Pending stays pending until ConfirmPendingPurchase; the store offers it again at
//   the next start.
// - Receipts are the store's business: nothing here checks them.
//
// instance() is the development store (DevelopmentStore.h) unless a phone port
// installs its own; a class-state reset puts a fresh development store back.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

struct ProductDefinition {
    std::string id;               // the game's name of the product ("kurn.gem1")
    std::string storeSpecificId;  // the store's own id; the same as id unless a store maps it
    ProductType type = ProductType::Consumable;
};

// What the store says about a product, in the player's own currency.
struct ProductMetadata {
    std::string localizedPriceString;  // "$4.99", "4,99 €"
    std::string localizedTitle;
    std::string isoCurrencyCode;  // "USD"
    double localizedPrice = 0;
};

struct StoreProduct {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    std::string transactionID;  // of the purchase being reported; empty otherwise
};

enum class PurchaseProcessingResult { Complete, Pending };

class IStoreController {
  public:
    virtual ~IStoreController() = default;
    // The listed product of that id; nullptr when the store does not list it.
    virtual const StoreProduct* WithID(std::string_view id) const = 0;
    virtual std::vector<StoreProduct> All() const = 0;
    // Starts a purchase of a listed product; the outcome reaches the listener.
    virtual void InitiatePurchase(std::string_view id) = 0;
    // Ends a purchase that ProcessPurchase left pending.
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};

// The Apple store's own operations.
class IAppleExtensions {
  public:
    virtual ~IAppleExtensions() = default;
    // Restored purchases arrive through ProcessPurchase; result runs once at the end.
    virtual void RestoreTransactions(std::function<void(bool result)> result) = 0;
};

class IExtensionProvider {
  public:
    virtual ~IExtensionProvider() = default;
    // nullptr on stores that are not Apple's.
    virtual IAppleExtensions* Apple() = 0;
};

class IStoreListener {
  public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason,
                                    const std::string& message) = 0;
    // The older form, which some stores still call.
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

struct ConfigurationBuilder {
    std::vector<ProductDefinition> products;  // in the order added; an id added again is skipped
    ConfigurationBuilder& AddProduct(std::string id, ProductType type);
};

class StorePurchase {
  public:
    virtual ~StorePurchase() = default;

    // Starts the online-services core. done runs once, on any thread.
    virtual void InitializeServices(
        std::function<void(bool ok, const std::string& error)> done) = 0;
    // Starts the store with these products; the listener hears OnInitialized or
    // OnInitializeFailed later. Calling it again starts again.
    virtual void Initialize(std::shared_ptr<IStoreListener> listener,
                            ConfigurationBuilder builder) = 0;
    // Delivers what is due to the listener. The installed store is polled once per
    // frame by an engine hook.
    virtual void Poll() = 0;

    // The installed store (a development store until one is installed).
    static StorePurchase& instance();
    // Installs a store; nullptr puts a fresh development store back.
    static void Install(std::shared_ptr<StorePurchase> store);
};

}  // namespace platform
