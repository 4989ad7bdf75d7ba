#pragma once
// A scroll view: the content rectangle is dragged (or wheeled) inside the
// viewport, horizontally and/or vertically, and kept from leaving gaps: content
// larger than the viewport cannot be pulled past its edges, smaller content
// rests at the viewport's top-left. The viewport should carry a RectMask2D so
// the content is clipped to it.
//
// Buttons inside stay clickable: a press becomes a drag of the view only once
// it moves past the drag threshold.

#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/UIEvent.h"

#include "platform/engine/Component.h"

namespace platform {

class RectTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 30;  // canvas units per wheel notch
    UIEvent<Vec2> onValueChanged;  // normalizedPosition after a change

    // 0..1 per axis: x 0 = left edge shown, y 0 = bottom shown, 1 = top shown.
    // An axis whose content fits in the viewport reads 0 (x) or 1 (y).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

  private:
    RectTransform* view() const;
    // Moves the content by a canvas-unit offset on the enabled axes, then clamps.
    void MoveContent(Vec2 canvasDelta);
    void ClampContent();
    NotCopied<bool> dragging_;
    NotCopied<int> dragPointer_;
    NotCopied<Vec2> lastPointerCanvas_;
};

}  // namespace platform
