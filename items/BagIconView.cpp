/*
 * Turns taps and drags on one icon into calls on the inventory, the shop or the ground tray. A
 * drag starts only if the inventory accepts it; the icon then follows the pointer on the hand
 * layer, and its end is reported as a grid cell through EndDrag. dragging_ links the handlers:
 * taps are ignored while it is set, and moves and ends while it is not.
 */
#include "items/BagIconView.h"

#include <cmath>

#include "items/Inventory.h"
#include "items/InventoryDrop.h"
#include "items/InventoryShop.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace items {

using namespace platform;

void BagIconView::OnPointerClick(PointerEventData& e) {
    if (dragging_) return;
    auto shop = InventoryShop::internal;
    switch (kind) {
        case Kind::Bag:
            // With the shop active any button offers the item; otherwise only button 0 focuses it.
            if (shop && InventoryShop::Active)
                shop->ShopBegin(item, true);
            else if (e.button == 0)
                Inventory::Focus(item);
            break;
        case Kind::Ground:
            InventoryDrop::PickUpHere(item);
            break;
        case Kind::Merchant:
            if (shop) shop->ShopBegin(item, false);
            break;
    }
}

void BagIconView::OnBeginDrag(PointerEventData& e) {
    auto inv = Inventory::internal;
    if (!inv || !grid || !handLayer || kind == Kind::Merchant || e.button != 0) return;
    const bool ok = kind == Kind::Bag ? inv->BeginDrag(iconId) : inv->BeginGroundDrag(item);
    if (!ok) return;
    dragging_ = true;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    // Measured before the icon changes parent and size below, since grab_ depends on where it was
    // drawn when pressed.
    const Rect r = rt->screenRect();
    const float cellPx = grid->screenRect().width / BagGrid::kWidth;
    // A stack keeps the spot where it was pressed (the drag begins a few pixels
    // later); a unit off the ground hangs by its first cell.
    grab_ = kind == Kind::Bag ? Vec2{e.pressPosition.x - r.x, e.pressPosition.y - r.y}
                              : Vec2{cellPx / 2, cellPx / 2};
    transform().SetParent(&handLayer->transform(), false);
    transform().localScale = {1, 1};
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    // With the pivot at the top-left corner, anchoredPosition places that corner, which is the
    // point Follow computes.
    rt->pivot = {0, 1};
    rt->sizeDelta = handSize;
    // Nothing under the pointer but the grid while it moves.
    for (auto* g : gameObject()->GetComponentsInChildren<Graphic>()) g->raycastTarget = false;
    Follow(e.position);
}

void BagIconView::OnDrag(PointerEventData& e) {
    if (dragging_) Follow(e.position);
}

void BagIconView::OnEndDrag(PointerEventData& e) {
    if (!dragging_) return;
    dragging_ = false;
    Inventory::DropTarget at;
    if (grid) {
        const Rect g = grid->screenRect();
        const float cellPx = g.width / BagGrid::kWidth;
        const Vec2 topLeft{e.position.x - grab_.x, e.position.y - grab_.y};
        // The pointer decides whether the drop is over the grid, while the icon's corner decides
        // the cell. The corner rounds to the nearest cell: 130 px from the edge with 50 px cells
        // is 2.6, so column 3. The result is not clamped and can be negative.
        at.overGrid = g.Contains(e.position);
        at.x = static_cast<int>(std::lround((topLeft.x - g.x) / cellPx));
        at.y = static_cast<int>(std::lround((topLeft.y - g.y) / cellPx));
    }
    if (auto inv = Inventory::internal) inv->EndDrag(at);
    Destroy(gameObject());
}

void BagIconView::Follow(Vec2 pointer) {
    if (!handLayer) return;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    rt->anchoredPosition = handLayer->ScreenToLocal({pointer.x - grab_.x, pointer.y - grab_.y});
}

}  // namespace items
