/*
 * Scrolls by changing the content's anchoredPosition. Drag and wheel go through MoveContent, the
 * normalized setters compute a target directly, and both ways end in ClampContent, which
 * LateUpdate runs as well. Rectangles are compared in canvas units and the offsets divided by
 * LayoutScale before they are stored. A correction made by LateUpdate alone does not invoke
 * onValueChanged.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// Canvas units per unit of the content's layout space (parents may be scaled).
Vec2 LayoutScale(const RectTransform& content) {
    Vec2 s = RectTransform::Resolve(content.gameObject()).toCanvas.scale;
    // Callers divide by this, so a zero scale is replaced by 1.
    return {s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1};
}

Vec2 PointerInCanvas(const RectTransform& rt, Vec2 screen) {
    if (Canvas* c = rt.canvas()) return c->ScreenToCanvas(screen);
    return Canvas::DefaultScreenToCanvas(screen);
}

}  // namespace

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return {0, 1};
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    Vec2 n{0, 1};
    // Content 300 wide at x = -50 in a viewport 100 wide at 0 gives 50 / 200 = 0.25. The size test
    // also rules out a division by zero.
    if (cr.width > vr.width) n.x = Clamp((vr.x - cr.x) / (cr.width - vr.width), 0, 1);
    if (cr.height > vr.height) n.y = Clamp((vr.y - cr.y) / (cr.height - vr.height), 0, 1);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return;
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    Vec2 delta;
    // The inverse of normalizedPosition: 0.25 with 200 units of overhang puts the content's left
    // edge 50 units left of the viewport's. An axis that fits gets no delta.
    if (cr.width > vr.width) delta.x = (vr.x - Clamp(n.x, 0, 1) * (cr.width - vr.width)) - cr.x;
    if (cr.height > vr.height) delta.y = (vr.y - Clamp(n.y, 0, 1) * (cr.height - vr.height)) - cr.y;
    Vec2 s = LayoutScale(*c);
    c->anchoredPosition += Vec2{delta.x / s.x, delta.y / s.y};
    ClampContent();
    // Invoked even if nothing moved, unlike in MoveContent.
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollRect::MoveContent(Vec2 canvasDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) canvasDelta.x = 0;
    if (!vertical) canvasDelta.y = 0;
    if (canvasDelta.x == 0 && canvasDelta.y == 0) return;
    Vec2 before = c->anchoredPosition;
    Vec2 s = LayoutScale(*c);
    c->anchoredPosition += Vec2{canvasDelta.x / s.x, canvasDelta.y / s.y};
    ClampContent();
    // Compared after clamping, so pushing against an edge raises no event.
    if (!(c->anchoredPosition == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::ClampContent() {
    RectTransform* c = content.get();
    RectTransform* v = view();
    if (!c || !v) return;
    Rect cr = c->canvasRect(), vr = v->canvasRect();
    Vec2 fix;
    // Content larger than the viewport can leave a gap at one end only, so one correction per axis
    // is enough.
    if (cr.width <= vr.width) {
        fix.x = vr.x - cr.x;  // rests at the left edge
    } else if (cr.x > vr.x) {
        fix.x = vr.x - cr.x;
    } else if (cr.x + cr.width < vr.x + vr.width) {
        fix.x = (vr.x + vr.width) - (cr.x + cr.width);
    }
    if (cr.height <= vr.height) {
        fix.y = (vr.y + vr.height) - (cr.y + cr.height);  // rests at the top edge
    } else if (cr.y > vr.y) {
        fix.y = vr.y - cr.y;
    } else if (cr.y + cr.height < vr.y + vr.height) {
        fix.y = (vr.y + vr.height) - (cr.y + cr.height);
    }
    // A disabled axis is left where it is, even out of bounds.
    if (!horizontal) fix.x = 0;
    if (!vertical) fix.y = 0;
    Vec2 s = LayoutScale(*c);
    c->anchoredPosition += Vec2{fix.x / s.x, fix.y / s.y};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !content) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    // From the press: the movement that crossed the drag threshold counts too.
    lastPointerCanvas_ = PointerInCanvas(*content, e.pressPosition);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    // Other pointers are ignored while one drags, so a second finger does not make the content
    // jump.
    if (!dragging_ || e.pointerId != dragPointer_ || !content) return;
    Vec2 p = PointerInCanvas(*content, e.position);
    MoveContent(p - lastPointerCanvas_);
    // Updated even if the move was clamped, so the content follows at once when the pointer turns
    // back at an edge.
    lastPointerCanvas_ = p;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    // Wheel up shows what is above: the content moves down.
    Vec2 d{-e.delta.x * scrollSensitivity, -e.delta.y * scrollSensitivity};
    // A delta.y of -1 at sensitivity 30 gives d.y = 30 and d.x = -30: the content moves left and
    // shows what is to the right.
    if (!vertical && horizontal && d.x == 0) d.x = -d.y;  // wheel down scrolls right
    MoveContent(d);
}

void ScrollRect::LateUpdate() {
    // Content may grow or shrink (items added): keep it in bounds.
    ClampContent();
}

}  // namespace platform
