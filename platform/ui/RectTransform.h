#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Values are in canvas units (the canvas' reference resolution, 1280×720) with
// y UP, as in the world: anchor (0, 0) is the parent's bottom-left corner,
// (1, 1) its top-right. The pixel rectangle on screen (y down, like input)
// comes from screenRect().
//
//   anchor box   = parent rect between anchorMin and anchorMax
//   size         = anchor box size + sizeDelta
//   pivot point  = anchor box point at pivot + anchoredPosition
//   offsetMin/Max: the corners relative to the anchor box corners
//
// The object's Transform localScale scales the rectangle (and its children)
// about the pivot point; localPosition.x/y is an extra offset (0 normally,
// animations may move it). Rotation is not applied to UI.
// An object without a RectTransform occupies its parent's rectangle.
//
// Safe area: a child whose anchors span the parent (anchorMin 0, anchorMax 1 on
// both axes) is laid out in the parent's whole rectangle, any other in the
// parent's safe rectangle (UILayoutNode::safe, the screen's safe area below a
// root canvas and its spanning children; Canvas.h).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Canvas;
class GameObject;

// Axis-aligned scale then offset: from a node's layout space to canvas space.
struct UIMapping {
    Vec2 scale{1, 1};
    Vec2 offset;
    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect Apply(const Rect& r) const;
    // This mapping after `inner` (inner first).
    UIMapping After(const UIMapping& inner) const;
};

// A resolved rectangle: rect in the node's layout space, and the mapping to canvas space.
struct UILayoutNode {
    Rect rect;  // x, y = bottom-left corner; canvas units
    // The part of rect clear of the screen's insets, where children that do not
    // span the node are anchored (see Canvas.h); rect itself below a panel.
    Rect safe;
    UIMapping toCanvas;
    Rect CanvasRect() const { return toCanvas.Apply(rect); }
};

class RectTransform : public Component {
  public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Anchors at the parent's corners, offsets 0: covers the whole parent.
    void Stretch();
    // Anchors and pivot at one point of the parent (e.g. {0.5, 1} top centre), with a size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    // Sets the size along an axis (0 = x, 1 = y) for the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Rectangle relative to the pivot point, unscaled: x = -pivot.x * width.
    Rect rect() const;
    Rect canvasRect() const;  // canvas units, y up, scales applied
    Rect screenRect() const;  // screen pixels, y down
    // A screen point in rect() coordinates (pivot-relative, canvas units, y up).
    Vec2 ScreenToLocal(Vec2 screen) const;
    // The root canvas above (or on) this object; nullptr outside a canvas.
    Canvas* canvas() const;

    // Layout of one child inside its parent's node.
    static UILayoutNode ChildNode(const UILayoutNode& parent, const GameObject* child);
    // Layout of any object, by walking up to its root canvas. An object outside
    // every canvas is laid out inside the screen.
    static UILayoutNode Resolve(const GameObject* obj);
};

}  // namespace platform
