/*
 * Maps item shapes to their size in cells and shape names to enum values. The enum value indexes
 * both tables, so their rows must keep the enum's order.
 */
#include "items/InventoryTemplate.h"

#include <array>
#include <string_view>

namespace items {

namespace {
// Width first, then height: index 3, size1x3, is one cell wide and three high.
constexpr std::array<ShapeSize, kShapeCount> kSizes{
    {{1, 1}, {2, 1}, {2, 2}, {1, 3}, {1, 2}, {3, 1}, {3, 2}, {2, 3}}};
constexpr std::array<std::string_view, kShapeCount> kNames{
    "size1x1", "size2x1", "size2x2", "size1x3", "size1x2", "size3x1", "size3x2", "size2x3"};
}  // namespace

ShapeSize ShapeOf(InventoryEnum e) {
    int i = static_cast<int>(e);
    // A value outside the enum counts as a single cell.
    return i >= 0 && i < kShapeCount ? kSizes[i] : ShapeSize{1, 1};
}

bool ShapeFromName(std::string_view name, InventoryEnum& out) {
    for (int i = 0; i < kShapeCount; ++i)
        if (kNames[i] == name) {
            out = static_cast<InventoryEnum>(i);
            return true;
        }
    return false;
}

}  // namespace items
