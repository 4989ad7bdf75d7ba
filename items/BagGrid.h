#pragma once
// The 7 x 5 grid of the bag (and of the merchant): cells, the icons placed on
// them (each a stack of one item key), first-fit packing in the icons' order,
// and the stored JSON form. Pure data, no UI: the Inventory component draws it.
//
// Rules:
// - pIcon's order is the packing order: a re-pack (Sort) places every icon
//   again, in that order, at its first-fit position.
// - Cells of a placed icon carry its key and are locked.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "items/InventoryTemplate.h"

namespace items {

struct InventoryCells {
    std::string item;  // key occupying it, "" when free
    bool isLocked = false;
    bool isInventory = true;
};

struct InventoryIcon {
    uint64_t id = 0;  // stable while the icon lives (views map their objects by it)
    std::string item;
    InventoryEnum size = InventoryEnum::size1x1;
    int counter = 0;
    bool isInside = false;  // placed on the grid
    bool isInventory = true;
    int x = -1, y = -1;  // top-left cell while placed
};

class BagGrid {
  public:
    static constexpr int kWidth = 7, kHeight = 5;

    explicit BagGrid(bool isInventory = true);

    int width() const { return kWidth; }
    int height() const { return kHeight; }
    const InventoryCells& cell(int x, int y) const { return cells_[y * kWidth + x]; }
    const std::vector<InventoryCells>& cells() const { return cells_; }
    std::vector<InventoryIcon>& icons() { return pIcon_; }
    const std::vector<InventoryIcon>& icons() const { return pIcon_; }

    // First position (rows outer, columns inner) whose cells are all free:
    // {x, y}; {-1, -1} when none.
    struct Pos {
        int x = -1, y = -1;
        bool ok() const { return x >= 0; }
    };
    Pos GetCells(InventoryEnum shape) const;
    // Whether the shape's cells at (x, y) are inside the grid and free.
    bool Fits(InventoryEnum shape, int x, int y) const;

    enum class AddResult { Stacked, Placed, OverLimit, NoSpace };
    // Adds count units: onto the first stack of the key, or as a new icon at the
    // first fit. OverLimit and NoSpace change nothing (the caller drops the units).
    AddResult AddQuickly(std::string_view key, InventoryEnum shape, int limit, int count);
    // What AddQuickly would answer, changing nothing.
    AddResult CanAdd(std::string_view key, InventoryEnum shape, int limit, int count) const;
    // Takes count units from the first stack of the key; a stack of exactly 1
    // goes whatever count is. False when there is no stack.
    bool Use(std::string_view key, int count);
    // The first stack of the key loses count units and goes at 0 or below.
    bool Remove(std::string_view key, int count);
    int Count(std::string_view key) const;
    bool Check(std::string_view key) const;
    // The index in pIcon of the first stack of the key; -1 when none.
    int FindStack(std::string_view key) const;
    // The index in pIcon of the icon with this id; -1 when none.
    int FindId(uint64_t id) const;
    // The index in pIcon of the placed icon covering cell (x, y); -1 when none.
    int IconAt(int x, int y) const;

    // Frees every cell and places the icons again, in order. Icons that no
    // longer fit are taken off and returned (their units must go somewhere).
    std::vector<InventoryIcon> Sort();
    // Places a new or lifted icon at (x, y); false when it does not fit.
    bool PlaceAt(InventoryIcon& icon, int x, int y);
    // Frees the cells of the icon (it stays in pIcon, not placed).
    void Lift(InventoryIcon& icon);
    // Removes the icon at this index of pIcon and frees its cells.
    void RemoveAt(size_t index);
    // Removes every icon.
    void Clear();
    uint64_t NewId() { return ++lastId_; }

  private:
    bool isInventory_;
    std::vector<InventoryCells> cells_;
    std::vector<InventoryIcon> pIcon_;
    uint64_t lastId_ = 0;

    void Mark(const InventoryIcon& icon, bool occupy);
};

}  // namespace items
