/*
 * Keeps the process's current store in one slot and drives it from the engine's frame loop. The
 * first call to instance, directly or through Install, adds a hook that polls whatever the slot
 * holds before the update; instance fills an empty slot with a DevelopmentStore. A class-state
 * reset empties the slot but leaves the hook, which then does nothing until instance makes a store
 * again. Beside that, the code turns failure reasons into text and builds the product list.
 */
#include "platform/services/StorePurchase.h"

#include <algorithm>

#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/services/DevelopmentStore.h"

namespace platform {
namespace {

std::shared_ptr<StorePurchase>& Slot() {
    static std::shared_ptr<StorePurchase> store;
    return store;
}

const ClassState::Registrar kReset("platform::StorePurchase", [] { Slot().reset(); });

}  // namespace

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type) {
    // The first entry for an id wins: adding "a" as Consumable and again as Subscription leaves
    // one product, a Consumable.
    bool known = std::any_of(products.begin(), products.end(),
                             [&](const ProductDefinition& p) { return p.id == id; });
    if (!known) products.push_back({id, id, type});
    return *this;
}

StorePurchase& StorePurchase::instance() {
    // Engine hooks belong to the process: one poll, whichever store is installed.
    static const bool kPolled = [] {
        Engine::AddFrameHook(FramePhase::BeforeUpdate, [] {
            // Held for the walk: a listener may install another store.
            if (std::shared_ptr<StorePurchase> s = Slot()) s->Poll();
        });
        return true;
    }();
    (void)kPolled;
    // A reference to the slot itself, so the store made below stays installed for later callers.
    auto& store = Slot();
    if (!store) store = std::make_shared<DevelopmentStore>();
    return *store;
}

void StorePurchase::Install(std::shared_ptr<StorePurchase> store) {
    Slot() = std::move(store);
    // Also refills the slot at once when store was null.
    instance();  // the poll hook
}

}  // namespace platform
