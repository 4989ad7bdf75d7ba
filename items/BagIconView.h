#pragma once
// An icon on the bag panel and what the player does with it: a stack of the
// bag (a tap shows its card, or offers it to the merchant while he is shown;
// a drag moves it, or out of the grid drops it), a unit on the ground tray (a
// tap picks it up, a drag lays it on the grid), or a stack of the merchant (a
// tap offers to buy it). The panel makes one per icon at each redraw.
//
// While dragged, the icon is moved onto the hand layer, so a redraw of the
// grid underneath never destroys it; it is destroyed when the drag ends.

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace platform {
class RectTransform;
}

namespace items {

class BagIconView : public platform::Component,
                    public platform::IPointerClickHandler,
                    public platform::IBeginDragHandler,
                    public platform::IDragHandler,
                    public platform::IEndDragHandler {
  public:
    enum class Kind { Bag, Ground, Merchant };

    BagIconView() = default;
    BagIconView(const BagIconView&) = default;

    Kind kind = Kind::Bag;
    uint64_t iconId = 0;  // bag icons
    std::string item;
    platform::Ref<platform::RectTransform> grid;       // the bag's grid area
    platform::Ref<platform::RectTransform> handLayer;  // stretched over the panel
    platform::Vec2 handSize;                           // canvas units while in the hand

    void OnPointerClick(platform::PointerEventData& e) override;
    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;
    bool dragging() const { return dragging_; }

  private:
    bool dragging_ = false;
    platform::Vec2 grab_;  // pointer less the icon's top-left corner, screen pixels
    void Follow(platform::Vec2 pointer);
};

}  // namespace items
