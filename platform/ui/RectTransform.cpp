/*
 * Turns anchors, pivot, position and size into rectangles. Resolve climbs from an object to its
 * root canvas, then runs ChildNode from the top down, so each node is laid out inside the one
 * above it. Layout stays unscaled: scales gather only in the mapping to canvas space. The
 * rectangle queries and ScreenToLocal each start with a fresh Resolve, so a changed field shows in
 * the next query, at the cost of a walk up the hierarchy.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

Rect UIMapping::Apply(const Rect& r) const {
    Vec2 a = Apply(Vec2{r.x, r.y});
    Vec2 b = Apply(Vec2{r.x + r.width, r.y + r.height});
    // A negative scale mirrors; keep the rectangle's size positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The inner offset is scaled by the outer mapping too. With outer scale 2, offset 10 and inner
// scale 3, offset 5 the result is scale 6, offset 20: point 1 goes to 8, then 26, which is 1 * 6 +
// 20.
UIMapping UIMapping::After(const UIMapping& inner) const {
    return {{scale.x * inner.scale.x, scale.y * inner.scale.y},
            {scale.x * inner.offset.x + offset.x, scale.y * inner.offset.y + offset.y}};
}

Vec2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and leaves offsetMax where it was, which is why the position shifts
// by the share beyond the pivot. With pivot 0.5, position 0 and size 100, setting -30 gives d =
// 20, size 80 and position 10: the corners are now -30 and 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Vec2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

// Solves size = parent size * anchor span + sizeDelta for sizeDelta: in a parent 200 wide with
// anchors 0 and 1, a size of 150 stores -50. With stretched anchors a later resize of the parent
// changes the size again.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parent = Resolve(gameObject()->transform().parent()
                              ? gameObject()->transform().parent()->gameObject()
                              : nullptr)
                      .rect;
    float parentSize = axis == 0 ? parent.width : parent.height;
    float anchorSpan = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * anchorSpan;
}

UILayoutNode RectTransform::ChildNode(const UILayoutNode& parent, const GameObject* child) {
    const auto* rt = child->GetComponent<RectTransform>();
    // The parent's node is passed on whole, so this object's own localPosition and localScale have
    // no effect on its children's layout.
    if (!rt) return parent;
    const bool spans = rt->anchorMin.x == 0 && rt->anchorMin.y == 0 && rt->anchorMax.x == 1 &&
                       rt->anchorMax.y == 1;
    const Rect& p = spans ? parent.rect : parent.safe;
    float minX = p.x + rt->anchorMin.x * p.width, maxX = p.x + rt->anchorMax.x * p.width;
    float minY = p.y + rt->anchorMin.y * p.height, maxY = p.y + rt->anchorMax.y * p.height;
    float w = maxX - minX + rt->sizeDelta.x;
    float h = maxY - minY + rt->sizeDelta.y;
    const Transform& t = child->transform();
    // With a parent from 0 to 1000, anchors and pivot 0.5, position 20 and size 100, the pivot
    // point is 520 and the rectangle starts at 470.
    Vec2 pivotPoint{
        minX + (maxX - minX) * rt->pivot.x + rt->anchoredPosition.x + t.localPosition.x,
        minY + (maxY - minY) * rt->pivot.y + rt->anchoredPosition.y + t.localPosition.y};
    UILayoutNode n;
    n.rect = {pivotPoint.x - rt->pivot.x * w, pivotPoint.y - rt->pivot.y * h, w, h};
    n.safe = n.rect;
    if (spans) {
        // The parent's insets, less what the child's own offsets already keep clear;
        // they move with the child (an animation sliding a stretched panel in).
        const Rect& ps = parent.safe;
        const Vec2 lo = rt->offsetMin(), hi = rt->offsetMax();
        // With a left inset of 40, an offset of 10 leaves 30 to keep clear and an offset of 50
        // leaves 0. On the right and top an inward offset is negative, hence the plus sign there.
        const float left = std::max(0.0f, ps.x - p.x - lo.x);
        const float bottom = std::max(0.0f, ps.y - p.y - lo.y);
        const float right = std::max(0.0f, (p.x + p.width) - (ps.x + ps.width) + hi.x);
        const float top = std::max(0.0f, (p.y + p.height) - (ps.y + ps.height) + hi.y);
        n.safe = {n.rect.x + left, n.rect.y + bottom, std::max(0.0f, w - left - right),
                  std::max(0.0f, h - bottom - top)};
    }
    // Scale about the pivot point: p' = pivot + (p - pivot) * s.
    Vec2 s = t.localScale;
    // A pivot point at 100 with scale 2 gives offset -100, so 100 stays at 100 and 110 goes to
    // 120.
    UIMapping local{s, {pivotPoint.x * (1 - s.x), pivotPoint.y * (1 - s.y)}};
    n.toCanvas = parent.toCanvas.After(local);
    return n;
}

UILayoutNode RectTransform::Resolve(const GameObject* obj) {
    std::vector<const GameObject*> chain;  // obj up to (excluding) the root canvas
    const Canvas* root = nullptr;
    for (const Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        const auto* c = g->GetComponent<Canvas>();
        if (c && c->isRootCanvas()) {
            root = c;
            break;
        }
        // Canvases that are not root canvases land here too and are laid out like other objects.
        chain.push_back(g);
    }
    UILayoutNode node;
    if (root) {
        node = root->RootNode();
    } else {
        // Outside a canvas: lay out in a reference-sized screen.
        node = Canvas::DefaultRootNode();
        // Ancestors are dropped, so the object is placed straight in the default node; a null obj
        // yields that node itself.
        chain.clear();
        if (obj) chain.push_back(obj);
    }
    // Outermost first, since ChildNode needs the finished node of the parent.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) node = ChildNode(node, *it);
    return node;
}

Rect RectTransform::rect() const {
    UILayoutNode n = Resolve(gameObject());
    return {-pivot.x * n.rect.width, -pivot.y * n.rect.height, n.rect.width, n.rect.height};
}

Rect RectTransform::canvasRect() const {
    return Resolve(gameObject()).CanvasRect();
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    if (Canvas* c = canvas()) return c->CanvasToScreen(r);
    return Canvas::DefaultCanvasToScreen(r);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    UILayoutNode n = Resolve(gameObject());
    Canvas* c = canvas();
    Vec2 p = c ? c->ScreenToCanvas(screen) : Canvas::DefaultScreenToCanvas(screen);
    // Undo the mapping to layout space, then make it pivot-relative.
    const UIMapping& m = n.toCanvas;
    // A zero scale has no inverse; that axis reads 0 in layout space instead of dividing by zero.
    Vec2 local{m.scale.x != 0 ? (p.x - m.offset.x) / m.scale.x : 0,
               m.scale.y != 0 ? (p.y - m.offset.y) / m.scale.y : 0};
    return {local.x - (n.rect.x + pivot.x * n.rect.width),
            local.y - (n.rect.y + pivot.y * n.rect.height)};
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The search goes on after a hit, so the outermost canvas wins over nested ones.
    for (const Transform* t = &gameObject()->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace platform
