/*
 * Simulates a store in memory by putting a queue between a request and its answer. Requests hand a
 * closure to Later, and Poll runs those closures; the listener is called only from there. A
 * purchase moves from pending_ through Deliver into unconfirmed_, and once confirmed its
 * transaction id goes to completed_. SetProduct has to come before Initialize for a product to be
 * listed, since Initialize copies matching entries from prices_ into listed_. The services answer
 * bypasses the queue and runs on worker_.
 */
#include "platform/services/DevelopmentStore.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace platform {

DevelopmentStore::DevelopmentStore() = default;
DevelopmentStore::~DevelopmentStore() = default;

void DevelopmentStore::SetProduct(const std::string& id, const std::string& priceText, double price,
                                  bool available, const std::string& isoCurrency) {
    StoreProduct p;
    p.definition = {id, id, ProductType::Consumable};
    p.metadata.localizedPriceString = priceText;
    p.metadata.localizedTitle = id;
    p.metadata.isoCurrencyCode = isoCurrency;
    p.metadata.localizedPrice = price;
    p.availableToPurchase = available;
    prices_[id] = p;
    // A store already running sees the new price at once, as a console edit shows.
    if (auto it = listed_.find(id); it != listed_.end()) {
        // The listed entry keeps the definition given to Initialize, product type included,
        // because the one built above always says Consumable. Price, title, currency and
        // availability are replaced.
        p.definition = it->second.definition;
        it->second = p;
    }
}

bool DevelopmentStore::HasProduct(const std::string& id) const {
    return prices_.count(id) > 0;
}

// A new call replaces what is left of the earlier count, and a negative count is taken as 0,
// meaning no failures.
void DevelopmentStore::FailInitializations(int count, InitializationFailureReason reason) {
    initFailures_ = std::max(0, count);
    initFailReason_ = reason;
}

void DevelopmentStore::FailServices(std::string error) {
    servicesError_ = std::move(error);
}

std::vector<std::string> DevelopmentStore::PendingPurchases() const {
    std::vector<std::string> ids;
    for (const Purchase& p : pending_) ids.push_back(p.id);
    return ids;
}

// Ids come out in string order, not by age: "dev-10" precedes "dev-2".
std::vector<std::string> DevelopmentStore::unconfirmedTransactions() const {
    std::vector<std::string> ids;
    for (const auto& [transaction, product] : unconfirmed_) ids.push_back(transaction);
    return ids;
}

bool DevelopmentStore::CompletePurchase(const std::string& id) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Purchase& p) { return p.id == id; });
    if (it == pending_.end()) return false;
    // Copied because the erase destroys the entry. id may itself refer to that entry, as Poll
    // passes pending_.front().id, so it must not be read after the erase.
    Purchase purchase = *it;
    pending_.erase(it);
    Later([this, purchase] { Deliver(purchase, true, PurchaseFailureReason::Unknown); });
    return true;
}

bool DevelopmentStore::FailPurchase(const std::string& id, PurchaseFailureReason reason) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Purchase& p) { return p.id == id; });
    if (it == pending_.end()) return false;
    Purchase purchase = *it;
    pending_.erase(it);
    Later([this, purchase, reason] { Deliver(purchase, false, reason); });
    return true;
}

void DevelopmentStore::InitializeServices(
    std::function<void(bool ok, const std::string& error)> done) {
    ++servicesCalls_;
    if (!done) return;
    // Copied on the calling thread, so the worker never reads servicesError_ and a later
    // FailServices changes only later answers. An empty error reports ok as true.
    std::string error = servicesError_;
    worker_.Submit([done = std::move(done), error] { done(error.empty(), error); });
}

void DevelopmentStore::Initialize(std::shared_ptr<IStoreListener> listener,
                                  ConfigurationBuilder builder) {
    ++initializeCalls_;
    listener_ = std::move(listener);
    // Purchases asked for between here and the queued OnInitialized fail with ProductUnavailable,
    // even when listed_ still holds products from an earlier start.
    initialized_ = false;
    if (initFailures_ > 0) {
        --initFailures_;
        InitializationFailureReason reason = initFailReason_;
        Later([this, reason] {
            if (listener_)
                listener_->OnInitializeFailed(reason, "development store: failing on command");
        });
        return;
    }
    listed_.clear();
    for (const ProductDefinition& def : builder.products) {
        auto it = prices_.find(def.id);
        if (it == prices_.end()) continue;
        StoreProduct p = it->second;
        p.definition = def;
        listed_[def.id] = p;
    }
    if (listed_.empty()) {
        Later([this] {
            if (listener_)
                listener_->OnInitializeFailed(
                    InitializationFailureReason::NoProductsAvailable,
                    "development store: no configured product has a price");
        });
        return;
    }
    Later([this] {
        // Set before the call so that a listener may start a purchase from inside OnInitialized.
        initialized_ = true;
        if (listener_) listener_->OnInitialized(*this, *this);
        // Purchases a listener left pending are offered again at every start.
        for (const auto& [transaction, product] : unconfirmed_) {
            // Queued again rather than called, so ProcessPurchase comes one poll after
            // OnInitialized. The copy lets the closure outlive the map entry, which a confirmation
            // may erase meanwhile.
            StoreProduct p = product;
            Later([this, p] {
                if (listener_ &&
                    listener_->ProcessPurchase(p) == PurchaseProcessingResult::Complete)
                    ConfirmPendingPurchase(p);
            });
        }
    });
}

void DevelopmentStore::Poll() {
    // What a callback queues runs on the next poll, as a store's next message would.
    std::deque<std::function<void()>> due;
    due.swap(queue_);
    for (auto& fn : due) fn();
    // Runs after the queue, so a purchase started during this poll is taken up now and delivered
    // on the next. Each CompletePurchase removes the front entry, which ends the loop.
    if (autoComplete_)
        while (!pending_.empty()) CompletePurchase(pending_.front().id);
}

// The pointer leads into listed_ and lasts until an Initialize clears the map; SetProduct
// overwrites the entry in place and leaves it valid.
const StoreProduct* DevelopmentStore::WithID(std::string_view id) const {
    auto it = listed_.find(std::string(id));
    return it == listed_.end() ? nullptr : &it->second;
}

std::vector<StoreProduct> DevelopmentStore::All() const {
    std::vector<StoreProduct> all;
    for (const auto& [id, product] : listed_) all.push_back(product);
    return all;
}

void DevelopmentStore::InitiatePurchase(std::string_view idView) {
    std::string id(idView);
    const StoreProduct* product = WithID(id);
    StoreProduct failed;
    failed.definition = {id, id, ProductType::Consumable};
    if (!initialized_ || !product || !product->availableToPurchase) {
        const StoreProduct p = product ? *product : failed;
        Later([this, p] {
            if (listener_)
                listener_->OnPurchaseFailed(p, PurchaseFailureReason::ProductUnavailable);
        });
        return;
    }
    bool busy = std::any_of(pending_.begin(), pending_.end(),
                            [&](const Purchase& p) { return p.id == id; });
    if (busy) {
        const StoreProduct p = *product;
        Later([this, p] {
            if (listener_)
                listener_->OnPurchaseFailed(p, PurchaseFailureReason::ExistingPurchasePending);
        });
        return;
    }
    // Nothing is queued yet: the entry waits for CompletePurchase, FailPurchase or
    // auto-completion. Transactions run dev-1, dev-2 and so on, across restarts of the store as
    // well.
    pending_.push_back({id, "dev-" + std::to_string(nextTransaction_++)});
}

// An unknown or already confirmed transaction is ignored, so a listener that confirms inside
// ProcessPurchase and then answers Complete is recorded once.
void DevelopmentStore::ConfirmPendingPurchase(const StoreProduct& product) {
    auto it = unconfirmed_.find(product.transactionID);
    if (it == unconfirmed_.end()) return;
    // Recorded before the erase, which destroys the key that it->first refers to.
    completed_.push_back(it->first);
    unconfirmed_.erase(it);
}

void DevelopmentStore::RestoreTransactions(std::function<void(bool result)> result) {
    // Consumables are never restored: nothing to replay.
    Later([result = std::move(result)] {
        if (result) result(true);
    });
}

void DevelopmentStore::Deliver(const Purchase& purchase, bool paid, PurchaseFailureReason reason) {
    auto it = listed_.find(purchase.id);
    if (it == listed_.end()) return;  // the store restarted without it
    StoreProduct p = it->second;
    p.transactionID = purchase.transaction;
    if (!listener_) return;
    if (!paid) {
        listener_->OnPurchaseFailed(p, reason);
        return;
    }
    // Kept until answered, so a listener that throws or answers Pending sees it again.
    unconfirmed_[p.transactionID] = p;
    if (listener_->ProcessPurchase(p) == PurchaseProcessingResult::Complete)
        ConfirmPendingPurchase(p);
    else
        log::Info("development store: purchase " + p.transactionID + " of " + purchase.id +
                  " left pending");
}

}  // namespace platform
