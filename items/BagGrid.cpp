/*
 * Keeps two records of the bag in step: the list of icons and a row-major array of cells that are
 * locked under placed icons. Adding asks CanAdd first, then raises a stack's counter or places a
 * new icon at the first fit. Cells are locked through Mark, which works from the icon's own
 * position and isInside, so PlaceAt and Lift change those fields in a fixed order around it. An
 * index from a Find method holds only until an icon is removed or the grid is sorted.
 */
#include "items/BagGrid.h"

namespace items {

BagGrid::BagGrid(bool isInventory) : isInventory_(isInventory) {
    cells_.resize(kWidth * kHeight);
    for (auto& c : cells_) c.isInventory = isInventory;
}

bool BagGrid::Fits(InventoryEnum shape, int x, int y) const {
    ShapeSize s = ShapeOf(shape);
    // The bounds test comes first because the loop below indexes cells_ unchecked. A shape 2 wide
    // at x = 6 gives 8 > 7 and is refused.
    if (x < 0 || y < 0 || x + s.w > kWidth || y + s.h > kHeight) return false;
    for (int dy = 0; dy < s.h; ++dy)
        for (int dx = 0; dx < s.w; ++dx)
            if (cells_[(y + dy) * kWidth + x + dx].isLocked) return false;
    return true;
}

BagGrid::Pos BagGrid::GetCells(InventoryEnum shape) const {
    ShapeSize s = ShapeOf(shape);
    for (int y = 0; y <= kHeight - s.h; ++y)
        for (int x = 0; x <= kWidth - s.w; ++x)
            if (Fits(shape, x, y)) return {x, y};
    return {};
}

void BagGrid::Mark(const InventoryIcon& icon, bool occupy) {
    // An icon that is not placed owns no cells, so removing a lifted icon cannot free cells
    // another icon has taken since.
    if (!icon.isInside || icon.x < 0) return;
    ShapeSize s = ShapeOf(icon.size);
    for (int dy = 0; dy < s.h; ++dy)
        for (int dx = 0; dx < s.w; ++dx) {
            // Row-major index: cell (2, 1) is 1 * 7 + 2 = 9.
            InventoryCells& c = cells_[(icon.y + dy) * kWidth + icon.x + dx];
            c.item = occupy ? icon.item : "";
            c.isLocked = occupy;
        }
}

bool BagGrid::PlaceAt(InventoryIcon& icon, int x, int y) {
    // An icon's own cells count as taken, so one that is already placed has to be lifted before it
    // moves.
    if (!Fits(icon.size, x, y)) return false;
    icon.x = x;
    icon.y = y;
    icon.isInside = true;
    icon.isInventory = isInventory_;
    Mark(icon, true);
    return true;
}

void BagGrid::Lift(InventoryIcon& icon) {
    // Mark needs isInside still true, so the cells are freed before the flag drops. x and y keep
    // the old position.
    Mark(icon, false);
    icon.isInside = false;
}

int BagGrid::FindStack(std::string_view key) const {
    for (size_t i = 0; i < pIcon_.size(); ++i)
        if (pIcon_[i].item == key) return static_cast<int>(i);
    return -1;
}

BagGrid::AddResult BagGrid::AddQuickly(std::string_view key, InventoryEnum shape, int limit,
                                       int count) {
    const AddResult r = CanAdd(key, shape, limit, count);
    if (r == AddResult::Stacked) {
        pIcon_[FindStack(key)].counter += count;
    } else if (r == AddResult::Placed) {
        Pos p = GetCells(shape);
        InventoryIcon icon;
        icon.id = NewId();
        icon.item = key;
        icon.size = shape;
        icon.counter = count;
        PlaceAt(icon, p.x, p.y);
        pIcon_.push_back(std::move(icon));
    }
    return r;
}

BagGrid::AddResult BagGrid::CanAdd(std::string_view key, InventoryEnum shape, int limit,
                                   int count) const {
    // An existing stack is tried before free space, so a full grid still takes units that stack.
    // With limit 10 and 8 held, 2 more give Stacked and 3 more OverLimit. The sum is widened so
    // that it cannot overflow int.
    if (int i = FindStack(key); i >= 0)
        return static_cast<long long>(count) + pIcon_[i].counter > limit ? AddResult::OverLimit
                                                                         : AddResult::Stacked;
    if (count > limit) return AddResult::OverLimit;
    return GetCells(shape).ok() ? AddResult::Placed : AddResult::NoSpace;
}

int BagGrid::FindId(uint64_t id) const {
    for (size_t i = 0; i < pIcon_.size(); ++i)
        if (pIcon_[i].id == id) return static_cast<int>(i);
    return -1;
}

int BagGrid::IconAt(int x, int y) const {
    for (size_t i = 0; i < pIcon_.size(); ++i) {
        const InventoryIcon& c = pIcon_[i];
        // A lifted icon still has its old x and y, so it must be skipped here.
        if (!c.isInside) continue;
        ShapeSize s = ShapeOf(c.size);
        if (x >= c.x && x < c.x + s.w && y >= c.y && y < c.y + s.h) return static_cast<int>(i);
    }
    return -1;
}

bool BagGrid::Use(std::string_view key, int count) {
    for (size_t i = 0; i < pIcon_.size(); ++i) {
        InventoryIcon& s = pIcon_[i];
        if (s.item != key) continue;
        if (s.counter > 1) {
            s.counter -= count;
            // Erasing invalidates the reference s, so the method returns at once.
            if (s.counter <= 0) RemoveAt(i);
            return true;
        }
        if (s.counter == 1) {
            RemoveAt(i);
            return true;
        }
    }
    return false;
}

bool BagGrid::Remove(std::string_view key, int count) {
    int i = FindStack(key);
    if (i < 0) return false;
    pIcon_[i].counter -= count;
    if (pIcon_[i].counter <= 0) RemoveAt(static_cast<size_t>(i));
    return true;
}

int BagGrid::Count(std::string_view key) const {
    int i = FindStack(key);
    return i < 0 ? 0 : pIcon_[i].counter;
}

bool BagGrid::Check(std::string_view key) const {
    return !key.empty() && FindStack(key) >= 0;
}

std::vector<InventoryIcon> BagGrid::Sort() {
    // All cells are freed before the first placement; otherwise early icons would be packed around
    // the old positions of later ones.
    for (auto& c : cells_) {
        c.item.clear();
        c.isLocked = false;
    }
    std::vector<InventoryIcon> left;
    std::vector<InventoryIcon> kept;
    kept.reserve(pIcon_.size());
    for (InventoryIcon& icon : pIcon_) {
        icon.isInside = false;
        Pos p = GetCells(icon.size);
        if (p.ok()) {
            PlaceAt(icon, p.x, p.y);
            kept.push_back(std::move(icon));
        } else {
            left.push_back(std::move(icon));
        }
    }
    pIcon_ = std::move(kept);
    return left;
}

void BagGrid::RemoveAt(size_t index) {
    if (index >= pIcon_.size()) return;
    // The cells are freed while the icon still exists to tell which they are. Icons behind it then
    // move down one index.
    Mark(pIcon_[index], false);
    pIcon_.erase(pIcon_.begin() + static_cast<long>(index));
}

void BagGrid::Clear() {
    // lastId_ is left alone, so ids of removed icons are not handed out again.
    pIcon_.clear();
    for (auto& c : cells_) {
        c.item.clear();
        c.isLocked = false;
    }
}

}  // namespace items
