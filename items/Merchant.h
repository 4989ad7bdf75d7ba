#pragma once
// The merchant grid beside the bag: a second 7 x 5 grid stocked from a named
// stock list (ItemCatalogue::Store), where the player buys with the bag's
// money and sells for it. Icons never cross between the two grids by
// dragging: a deal moves the units.
//
// A deal: Begin (the icon's key, from the bag or from the merchant) opens it
// with a count of 1 of at most the stack's units; SetCount moves the count;
// Apply trades; Cancel drops it. Prices are per unit: the merchant's price of
// the piece's rarity (or of a consumable) grown by kPricePerLevel a level, and
// he pays sellShare of his price for what he buys.
//
// Rules:
// - Nothing is paid that the purse does not hold: a purchase checks the money
//   first and changes nothing when it falls short (CannotAfford).
// - Nothing is bought that the bag cannot take, and nothing sold that would
//   take the purse over its limit or that the merchant has no room for: the
//   deal changes nothing and says why.
// - The records of the bag stay in the item catalogue; the stock list only
//   says what the merchant holds. Stock changes last as long as the process.
// Main thread only.

#include <string>
#include <string_view>

#include "items/BagGrid.h"

namespace items {

struct StoreItem;
class StoreData;
struct MerchantContent;

class Merchant {
  public:
    static constexpr float kPricePerLevel = 1.15f;

    BagGrid grid{false};

    // Fills the grid with every stocked record of that list (count units each)
    // and shows it; false (and nothing shown) when no merchant has that name.
    bool Open(std::string_view storeName);
    // Hides the grid and drops a pending deal.
    void Hide();
    // Re-packs the grid.
    void Sort();
    bool isOpen() const { return open_; }
    const std::string& storeName() const { return storeName_; }

    struct Deal {
        bool pending = false;
        bool fromBag = false;  // the player sells; otherwise buys
        std::string item;
        int max = 0;    // units in the stack
        int count = 0;  // units traded, 1..max
        long long unitPrice = 0;
        long long total() const { return unitPrice * count; }
    };
    const Deal& deal() const { return deal_; }
    // Opens a deal over the first stack of the key in the bag or on the grid;
    // false (no deal) when the grid is hidden or there is no such stack.
    bool Begin(std::string_view key, bool fromBag);
    // Clamped to 1 .. the stack's units.
    void SetCount(int n);

    enum class Result { Done, NoDeal, CannotAfford, BagFull, PurseFull, MerchantFull };
    // Trades and ends the deal when it is Done; otherwise changes nothing and
    // keeps the deal open.
    Result Apply();
    void Cancel();
    // What the player is told when a deal is refused; "" for Done.
    static const char* Message(Result r);

    // Unit prices of a key at this merchant; 0 when he has no price for it.
    long long BuyPrice(std::string_view key) const;
    long long SellPrice(std::string_view key) const;

  private:
    bool open_ = false;
    std::string storeName_;
    Deal deal_;

    StoreData* stock() const;
    const MerchantContent* content() const;
    // The record a key stands for here: the stock list's, else the catalogue's.
    const StoreItem* RecordOf(std::string_view key) const;
    Result Buy();
    Result Sell();
    void Fill();
};

}  // namespace items
