/*
 * Runs one merchant's trading session: a grid is stocked from a named list, a single pending deal
 * is priced when it begins, and applying it moves units and money between the player's inventory
 * and that list. The open flag gates the stock and content lookups, so after Hide prices come out
 * as 0 and no deal can start. Buy and Sell look the record up again and repeat the limits before
 * they change anything. Stock counts live in the StoreData and are mirrored on the grid, so a
 * trade has to update both.
 */
#include "items/Merchant.h"

#include <algorithm>
#include <cmath>

#include "items/Inventory.h"
#include "items/InventoryTemplate.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "items/StoreData.h"
#include "platform/engine/Log.h"

namespace items {

namespace {

bool IsGear(const StoreItem& r) {
    return !r.type.empty();
}

// The base id of a record's key (a consumable's key is its id).
std::string BaseOf(const StoreItem& r) {
    return IsGear(r) ? BaseId(r.name, r.lvl) : r.name;
}

bool Takes(BagGrid::AddResult r) {
    return r == BagGrid::AddResult::Stacked || r == BagGrid::AddResult::Placed;
}

}  // namespace

StoreData* Merchant::stock() const {
    return open_ ? ItemCatalogue::Store(storeName_) : nullptr;
}

const MerchantContent* Merchant::content() const {
    return open_ ? ItemContent::Merchant(storeName_) : nullptr;
}

const StoreItem* Merchant::RecordOf(std::string_view key) const {
    // The stock list wins over the catalogue for a key found in both. The pointer is borrowed from
    // whichever holds the record, so do not keep it across a trade.
    if (StoreData* s = stock()) {
        int i = s->Find(key);
        if (i >= 0) return &s->at(static_cast<size_t>(i));
    }
    return ItemCatalogue::Record(key);
}

bool Merchant::Open(std::string_view storeName) {
    deal_ = Deal{};
    // Both lookups must succeed before the name is stored; a failed Open also closes a merchant
    // that was already showing.
    if (!ItemContent::Merchant(storeName) || !ItemCatalogue::Store(storeName)) {
        platform::log::Error("Merchant: no stock list named " +
                             std::string(storeName).substr(0, 64));
        Hide();
        return false;
    }
    open_ = true;
    storeName_ = storeName;
    Fill();
    return true;
}

void Merchant::Fill() {
    grid.Clear();
    StoreData* s = stock();
    if (!s) return;
    for (const StoreItem& r : s->items()) {
        // Buying the last unit writes a count of 0 back to the list, and such a record gets no
        // icon.
        if (r.IsFree() || r.count <= 0) continue;
        auto t = ItemContent::Template(BaseOf(r));
        if (!t || !Takes(grid.AddQuickly(r.name, t->size, t->limit, r.count)))
            platform::log::Warn("Merchant: " + r.name + " does not fit on the grid of " +
                                storeName_);
    }
}

void Merchant::Hide() {
    open_ = false;
    deal_ = Deal{};
    grid.Clear();
}

void Merchant::Sort() {
    if (open_) grid.Sort();
}

long long Merchant::BuyPrice(std::string_view key) const {
    const MerchantContent* m = content();
    const StoreItem* r = RecordOf(key);
    if (!m || !r) return 0;
    const std::string base = BaseOf(*r);
    auto it = m->prices.find(base);
    // A price for the exact piece beats the one for its rarity; with neither, 0 means he does not
    // trade in it.
    if (it == m->prices.end()) it = m->prices.find(ItemContent::RarityOf(base));
    if (it == m->prices.end()) return 0;
    // A level 3 piece with a base price of 100 costs 100 * 1.15^2 = 132.25, rounded to 132. Levels
    // below 1 count as level 1. The cap is applied while the value is still a double, since a huge
    // one would not fit the cast.
    double price = it->second * std::pow(double{kPricePerLevel}, std::max(r->lvl, 1) - 1);
    return static_cast<long long>(std::min(std::round(price), double{Inventory::kMoneyLimit}));
}

long long Merchant::SellPrice(std::string_view key) const {
    const MerchantContent* m = content();
    const long long buy = BuyPrice(key);
    if (!m || buy <= 0) return 0;
    // Rounds down, but to no less than 1: with a share of 0.25, a price of 132 pays 33 and a price
    // of 3 still pays 1.
    return std::max(1LL, static_cast<long long>(std::floor(buy * double{m->sellShare})));
}

bool Merchant::Begin(std::string_view key, bool fromBag) {
    deal_ = Deal{};
    if (!open_ || key.empty()) return false;
    const int units = fromBag ? Inventory::CountItem(key) : grid.Count(key);
    const long long price = fromBag ? SellPrice(key) : BuyPrice(key);
    // Past this check a deal has at least one unit, which the clamp in SetCount needs for a valid
    // range.
    if (units <= 0 || price <= 0) return false;
    deal_.pending = true;
    deal_.fromBag = fromBag;
    deal_.item = key;
    deal_.max = units;
    deal_.count = 1;
    deal_.unitPrice = price;
    return true;
}

void Merchant::SetCount(int n) {
    if (deal_.pending) deal_.count = std::clamp(n, 1, deal_.max);
}

void Merchant::Cancel() {
    deal_ = Deal{};
}

Merchant::Result Merchant::Apply() {
    if (!deal_.pending || !open_) return Result::NoDeal;
    const Result r = deal_.fromBag ? Sell() : Buy();
    if (r == Result::Done) {
        deal_ = Deal{};
        Inventory::Changed();
        Inventory::SaveStore();
    }
    return r;
}

Merchant::Result Merchant::Buy() {
    StoreData* s = stock();
    const int slot = s ? s->Find(deal_.item) : -1;
    if (slot < 0) return Result::NoDeal;
    // Copied, since r.name is still read after the slot has been overwritten.
    const StoreItem r = s->at(static_cast<size_t>(slot));
    const int n = deal_.count;
    if (n < 1 || n > grid.Count(r.name) || n > r.count) return Result::NoDeal;
    const long long total = deal_.unitPrice * n;
    if (static_cast<long long>(Inventory::Money) < total) return Result::CannotAfford;
    auto t = ItemContent::Template(BaseOf(r));
    if (!t || !Takes(Inventory::bag().CanAdd(r.name, t->size, t->limit, n))) return Result::BagFull;

    Inventory::SaveBatch batch;
    Inventory::AdjustMoney(-total);
    int granted = 0;
    if (IsGear(r)) {
        // Gear is created one piece at a time and the loop stops at the first refusal. With 3
        // ordered at 132 and 2 created, 396 was charged and 132 goes back, so 264 is paid for 2
        // pieces.
        while (granted < n && ItemCatalogue::GetEquip(BaseOf(r), r.lvl, r.type, r.subtype))
            ++granted;
    } else {
        Inventory::AddItem(r.name, n);
        granted = n;
    }
    if (granted < n) {
        // The catalogue refused a record (it is full): what was not handed over is not paid.
        Inventory::AdjustMoney(deal_.unitPrice * (n - granted));
        platform::log::Error("Merchant: " + std::to_string(n - granted) + " of " + r.name +
                             " could not be handed over; refunded");
        if (granted == 0) return Result::BagFull;
    }
    StoreItem left = r;
    left.count -= granted;
    s->Set(static_cast<size_t>(slot), left);
    grid.Remove(r.name, granted);
    return Result::Done;
}

Merchant::Result Merchant::Sell() {
    StoreData* s = stock();
    const StoreItem* found = ItemCatalogue::Record(deal_.item);
    if (!s || !found) return Result::NoDeal;
    const StoreItem r = *found;
    const int n = deal_.count;
    if (n < 1 || n > Inventory::CountItem(r.name)) return Result::NoDeal;
    const long long total = deal_.unitPrice * n;
    if (static_cast<long long>(Inventory::Money) + total > Inventory::MoneyLimit)
        return Result::PurseFull;
    auto t = ItemContent::Template(BaseOf(r));
    // Units join the merchant's existing record for the key; only a key he does not hold needs a
    // free slot.
    int slot = s->Find(r.name);
    if (slot < 0) slot = s->FirstFree();
    if (!t || slot < 0 || !Takes(grid.CanAdd(r.name, t->size, t->limit, n)))
        return Result::MerchantFull;

    Inventory::RemoveItem(r.name, n);
    Inventory::AdjustMoney(total);
    StoreItem held = s->at(static_cast<size_t>(slot));
    // A free slot takes over the piece's record but starts from 0, because the copied count is not
    // the number sold. Selling 3 makes 3 there, or 5 in a slot that already held 2.
    if (held.IsFree()) {
        held = r;
        held.count = 0;
    }
    held.count += n;
    s->Set(static_cast<size_t>(slot), std::move(held));
    grid.AddQuickly(r.name, t->size, t->limit, n);
    return Result::Done;
}

const char* Merchant::Message(Result r) {
    switch (r) {
        case Result::Done:
            return "";
        case Result::NoDeal:
            return "Nothing to trade";
        case Result::CannotAfford:
            return "Not enough money";
        case Result::BagFull:
            return "The bag is full";
        case Result::PurseFull:
            return "The purse is full";
        case Result::MerchantFull:
            return "The merchant has no room for it";
    }
    return "";
}

}  // namespace items
