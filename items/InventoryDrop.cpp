#include "items/InventoryDrop.h"

#include "items/Inventory.h"
#include "platform/engine/ClassState.h"

namespace items {

std::vector<InventoryDrop::Unit> InventoryDrop::ground;

namespace {
const platform::ClassState::Registrar kReset("items::InventoryDrop",
                                             [] { InventoryDrop::ground.clear(); });
}

void InventoryDrop::DropItem(std::string_view item, int count) {
    if (count <= 0 || item.empty()) return;
    for (Unit& u : ground)
        if (u.item == item) {
            u.count += count;
            Inventory::Changed();
            return;
        }
    ground.push_back({std::string(item), count});
    Inventory::Changed();
}

bool InventoryDrop::PickUp(size_t index) {
    if (index >= ground.size()) return false;
    Unit u = ground[index];
    ground.erase(ground.begin() + static_cast<long>(index));
    // One unit at a time, so a stack that takes some of them takes what it can.
    int placed = 0;
    while (placed < u.count && Inventory::TryAdd(u.item, 1)) ++placed;
    if (placed < u.count) {
        ground.insert(ground.begin() + static_cast<long>(index), {u.item, u.count - placed});
        Inventory::Alert(Inventory::kBagFullAlert);
    }
    Inventory::Changed();
    if (placed > 0) Inventory::SaveStore();
    return placed == u.count;
}

int InventoryDrop::CountOnGround(std::string_view item) {
    for (const Unit& u : ground)
        if (u.item == item) return u.count;
    return 0;
}

}  // namespace items
