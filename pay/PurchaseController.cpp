/*
 * Carries a store purchase from set-up to credited gems. Init starts the online services, their
 * answer is posted to the main thread, and StartStore then registers the products and hands the
 * store a Listener that forwards its calls back here. OnInitialized fills the two static pointers,
 * and until then prices are empty and purchases are refused. BuyProduct only starts a purchase;
 * the outcome comes later through ProcessPurchase, which credits the gems, or OnPurchaseFailed,
 * which logs. The ids of credited transactions are kept beside the pointers and cleared together
 * with them.
 */
#include "pay/PurchaseController.h"

#include <set>

#include "core/GameConfig.h"
#include "core/SManager.h"
#include "core/SPlayer.h"
#include "pay/SGameDataManager.h"
#include "pay/Util.h"
#include "pay/currency/Currency.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/services/DevelopmentStore.h"
#include "sdk/MainThreadQueue.h"

namespace pay {

// Borrowed from the store, not owned: OnInitialized stores the addresses of the objects it is
// given. IsInitialized needs both to be set.
platform::IStoreController* PurchaseController::m_StoreController = nullptr;
platform::IExtensionProvider* PurchaseController::m_StoreExtensionProvider = nullptr;

namespace {

using platform::StoreProduct;
using platform::StorePurchase;

// Transactions credited in this run: a store that reports one twice credits once.
std::set<std::string>& Credited() {
    // Built on first use, so it exists whatever the order in which static objects are initialised.
    static std::set<std::string> credited;
    return credited;
}

// Clears just the class-wide state; initTime and listener_ belong to the component and go with it.
const platform::ClassState::Registrar kReset("pay::PurchaseController", [] {
    PurchaseController::m_StoreController = nullptr;
    PurchaseController::m_StoreExtensionProvider = nullptr;
    Credited().clear();
});

void Log(const std::string& text) {
    platform::log::Info(text);
}

// What the store or the catalogue says, as the log takes outside text.
std::string Outside(const std::string& text) {
    return platform::log::Escaped(text, 256);
}

const core::GameConfig& Config() {
    return core::GameConfig::instance();
}

// Hands the store's calls to the controller while it lives: the store may hold the
// listener longer than the component.
class Listener : public platform::IStoreListener {
  public:
    explicit Listener(PurchaseController* c) : c_(c) {}
    void OnInitialized(platform::IStoreController& controller,
                       platform::IExtensionProvider& extensions) override {
        if (c_) c_->OnInitialized(controller, extensions);
    }
    // Both failure forms are passed on, but only this one, with a message, leads to a retry.
    void OnInitializeFailed(platform::InitializationFailureReason reason,
                            const std::string& message) override {
        if (c_) c_->OnInitializeFailed(reason, message);
    }
    void OnInitializeFailed(platform::InitializationFailureReason reason) override {
        if (c_) c_->OnInitializeFailed(reason);
    }
    platform::PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
        // Without the controller nothing credits: leave it pending for the next start.
        if (!c_) return platform::PurchaseProcessingResult::Pending;
        return c_->ProcessPurchase(product);
    }
    void OnPurchaseFailed(const StoreProduct& product,
                          platform::PurchaseFailureReason reason) override {
        if (c_) c_->OnPurchaseFailed(product, reason);
    }

  private:
    // Tested before every call, since the store shares ownership of the listener and can call it
    // after the component is destroyed.
    platform::Ref<PurchaseController> c_;
};

}  // namespace

PurchaseController::PurchaseController()
    : _tavroContext([](std::function<void()> fn) {
          sdk::MainThreadQueue::QueueOnMainThread(std::move(fn));
      }) {}

PurchaseController::~PurchaseController() = default;

PurchaseController& PurchaseController::instance() {
    return *core::SManager<PurchaseController>::instance();
}

bool PurchaseController::HasInstance() {
    return core::SManager<PurchaseController>::HasInstance();
}

void PurchaseController::Init() {
    // Once the store has started, calling this again does nothing.
    if (!m_StoreController) InitializePurchasing();
}

bool PurchaseController::IsInitialized() {
    return m_StoreController && m_StoreExtensionProvider;
}

void PurchaseController::InitializePurchasing() {
    Log("PurchaseController: InitializePurchasing");
    if (IsInitialized()) return;
    // The callback may run on another thread and after the controller is gone, so it gets its own
    // copy of the poster and does not read members. self is tested only inside the posted
    // function, on the main thread.
    platform::Ref<PurchaseController> self(this);
    auto post = _tavroContext;
    StorePurchase::instance().InitializeServices([self, post](bool ok, const std::string& error) {
        // Any thread: only the post happens here.
        post([self, ok, error] {
            if (!self) return;
            if (!ok) {
                platform::log::Error("PurchaseController: the online services did not start: " +
                                     Outside(error));
                return;
            }
            // Reached only with the services running; retries after a failed store start come
            // through here too.
            self->StartStore();
        });
    });
}

void PurchaseController::StartStore() {
    platform::ConfigurationBuilder builder;
    if (Config().IapTest)
        builder.AddProduct(Config().IapTestProductID(), platform::ProductType::Consumable);
    // Items without a store id can't be bought through the store and are left out of the set-up.
    for (const GeneralProductItemData& item : Util::GetShopItemData())
        if (!item.IapProductId.empty())
            builder.AddProduct(item.IapProductId, platform::ProductType::Consumable);
    // Comes before Initialize, so the development store already has its products and prices when
    // it is set up.
    PriceDevelopmentStore();
    // Made once and kept, so a retried start hands the store the same listener.
    if (!listener_) listener_ = std::make_shared<Listener>(this);
    StorePurchase::instance().Initialize(listener_, builder);
    Log("PurchaseController: store set-up sent with " + std::to_string(builder.products.size()) +
        " products");
}

void PurchaseController::PriceDevelopmentStore() {
    // The cast gives null for any other store, so a real store's prices are left alone.
    auto* store = dynamic_cast<platform::DevelopmentStore*>(&StorePurchase::instance());
    if (!store) return;
    // The store's prices are the catalogue's dollars in the player's currency, as a
    // real store shows its local price; prices a test set stay.
    auto& money = currency::Currency::GetCurrency();
    for (const GeneralProductItemData& item : Util::GetShopItemData()) {
        // An id the store already has is skipped. That keeps prices set beforehand, and on a retry
        // the prices of the first attempt.
        if (item.IapProductId.empty() || store->HasProduct(item.IapProductId)) continue;
        // The shown text and the number both come from item.Price, so they describe the same
        // amount.
        store->SetProduct(item.IapProductId,
                          currency::Currency::ToRateMoneySymbolString(item.Price, true),
                          money.RateMoney(item.Price), true, money.Abbr);
    }
    const std::string test = Config().IapTestProductID();
    // Added whether or not IapTest is on, as long as an id is configured.
    if (!test.empty() && !store->HasProduct(test)) store->SetProduct(test, "$0.00", 0);
}

// In test mode the price of the test product is returned whichever product is asked for. An empty
// string means the store hasn't started or doesn't list the product.
std::string PurchaseController::GetPrice(const std::string& product) const {
    const StoreProduct* p =
        GetProductInfo(Config().IapTest ? Config().IapTestProductID() : product);
    return p ? p->metadata.localizedPriceString : std::string();
}

// The pointer belongs to the store. It is null before the store has started, and callers must also
// test it for an unknown id.
const StoreProduct* PurchaseController::GetProductInfo(const std::string& id) const {
    if (!IsInitialized()) return nullptr;
    return m_StoreController->WithID(Config().IapTest ? Config().IapTestProductID() : id);
}

void PurchaseController::BuyProduct(std::string productId) {
    // Swapped before the lookup, so the availability check and the purchase both concern the test
    // product. The parameter is taken by value for this.
    if (Config().IapTest) productId = Config().IapTestProductID();
    if (!IsInitialized()) {
        Log("BuyProductID FAIL. Not initialized. 初始化失败");
        return;
    }
    const StoreProduct* product = m_StoreController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        Log("BuyProductID: FAIL. Not purchasing product, either is not found or is not available "
            "for purchase :" +
            Outside(productId) + " ");
        return;
    }
    Log("Purchasing product asychronously: '" + Outside(product->definition.id) + "'");
    // No gems are given here; they follow when the store calls ProcessPurchase.
    m_StoreController->InitiatePurchase(product->definition.id);
}

void PurchaseController::RestorePurchases() {
    if (!IsInitialized()) {
        Log("RestorePurchases FAIL. Not initialized.");
        return;
    }
    auto platformNow = platform::Application::Platform();
    if (platformNow == platform::RuntimePlatform::IPhone) {
        Log("RestorePurchases started ...");
        platform::IAppleExtensions* apple = m_StoreExtensionProvider->Apple();
        if (!apple) {
            Log("RestorePurchases FAIL. The store has no Apple extension.");
            return;
        }
        // The callback only logs the result. It credits nothing itself, because gems for purchases
        // go through CreditPurchase.
        apple->RestoreTransactions([](bool result) {
            Log(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                ". If no further messages, no purchases available to restore.");
        });
        return;
    }
    Log(std::string("RestorePurchases FAIL. Not supported on this platform. Current = ") +
        (platformNow == platform::RuntimePlatform::Android ? "Android" : "LinuxPlayer"));
}

void PurchaseController::OnInitialized(platform::IStoreController& controller,
                                       platform::IExtensionProvider& extensions) {
    Log("PurchaseController: OnInitialized: PASS");
    // Both pointers are set before the event is sent, so whoever hears it can already read prices
    // and buy.
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
    core::SPlayer::listener.EmitEvent(core::SPlayer::EventType::OnIAPInitFinish);
}

void PurchaseController::OnInitializeFailed(platform::InitializationFailureReason reason,
                                            const std::string& message) {
    Log(std::string("OnInitializeFailed InitializationFailureReason:") +
        platform::ToString(reason) + " message:" + Outside(message));
    // Failures that find initTime at 0, 1 or 2 start again, which gives three retries; a fourth
    // finds 3 and is only logged. The count isn't set back after a success.
    if (initTime <= 2) {
        InitializePurchasing();
        ++initTime;
    }
}

void PurchaseController::OnInitializeFailed(platform::InitializationFailureReason reason) {
    Log(std::string("OnInitializeFailed InitializationFailureReason:") +
        platform::ToString(reason));
}

platform::PurchaseProcessingResult PurchaseController::ProcessPurchase(
    const StoreProduct& product) {
    Log("IAP ProcessPurchase:" + Outside(product.definition.id));
    // Crediting comes before Complete is returned, because the store then treats the purchase as
    // finished. A repeated transaction adds nothing here but is still completed, so the store can
    // let go of it.
    CreditPurchase(product);
    return platform::PurchaseProcessingResult::Complete;
}

void PurchaseController::CreditPurchase(const StoreProduct& product) {
    // The store's word is taken as it stands; a receipt check belongs here.
    if (!product.transactionID.empty() && !Credited().insert(product.transactionID).second) {
        Log("IAP: transaction " + Outside(product.transactionID) + " was credited already");
        return;
    }
    if (Config().IapTest) SGameDataManager::AddGems(kTestGems);
    // The bought id is matched against the catalogue to find the amount. Items with a propCount of
    // 0 are passed over, since AddGems would still play the sound and fire its event for them.
    for (const GeneralProductItemData& item : Util::GetShopItemData())
        if (item.IapProductId == product.definition.id && item.propCount > 0)
            SGameDataManager::AddGems(item.propCount);
}

// Nothing has to be undone, as gems are added only for purchases that went through.
void PurchaseController::OnPurchaseFailed(const StoreProduct& product,
                                          platform::PurchaseFailureReason reason) {
    Log("OnPurchaseFailed: FAIL. Product: '" + Outside(product.definition.storeSpecificId) +
        "', PurchaseFailureReason: " + platform::ToString(reason));
}

}  // namespace pay
