#pragma once
// A screen-space UI root. Its children are laid out in canvas units: the
// reference resolution (1280×720) scaled to the screen.
//
// Scaling (scaleMode):
// - kShorterSide (the default): scaled by the screen's shorter side against the
//   reference, so the whole reference always fits and the canvas grows along
//   the longer one. A 2340×1080 phone gets a canvas of 1560×720 units (more
//   room at the sides), a 2048×1536 tablet one of 1280×960 (more room above and
//   below); a layout made for 1280×720 never clips.
// - kMatchWidthOrHeight: blends between matching the width (0) and the height
//   (1) of the screen by matchWidthOrHeight (0.5: the geometric mean).
//
// Safe area (fitSafeArea, on by default): the canvas' children stay clear of
// the screen's insets (Screen.h). A child whose anchors span its parent on
// both axes (a backdrop, a dim, a stretched container) covers the parent's
// whole rectangle; every other child is anchored inside the parent's safe
// rectangle. The safe rectangle passes down through spanning children only,
// so a panel anywhere lays out its own content as usual. The screen's edges
// are thus covered, and the controls anchored to them are never under a notch.
//
// Root canvases draw after the world, in sortingOrder (higher on top; equal
// orders by hierarchy order); inside a canvas, later siblings are on top.
// A Canvas below another canvas is an ordinary group of its parent.
//
// Creating an active Canvas installs the input hook, the EventSystem and the
// UI overlay drawer.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace platform {

enum class CanvasScale { kShorterSide, kMatchWidthOrHeight };

class Canvas : public Component {
  public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    Vec2 referenceResolution{1280, 720};
    CanvasScale scaleMode = CanvasScale::kShorterSide;
    float matchWidthOrHeight = 0.5f;  // kMatchWidthOrHeight only
    bool fitSafeArea = true;
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas' size in canvas units (the screen size / scaleFactor).
    Vec2 size() const;
    // The root node its children are laid out in: (0, 0, size), with the safe
    // area as its safe rectangle.
    UILayoutNode RootNode() const;
    // The screen's safe area in canvas units (y up); the whole canvas without
    // fitSafeArea.
    Rect safeRect() const;
    bool isRootCanvas() const;

    // Canvas units (y up) ↔ screen pixels (y down).
    Vec2 CanvasToScreen(Vec2 p) const;
    Rect CanvasToScreen(const Rect& r) const;
    Vec2 ScreenToCanvas(Vec2 p) const;

    // Size of the screen in pixels: the renderer's frame (Screen.h), unless
    // overridden (tests of other screen sizes; (0, 0) ends the override).
    static Vec2 screenSize();
    static void SetScreenSize(Vec2 pixels);

    // Active root canvases, bottom first (the draw order). The first form fills `out`
    // (cleared first): a caller that keeps the vector allocates nothing per frame.
    static void RootCanvases(std::vector<Canvas*>& out);
    static std::vector<Canvas*> RootCanvases();

    // Screen pixels per canvas unit for a reference size and match on a screen.
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);
    // Screen pixels per canvas unit when scaled by the shorter side (see above).
    static float ShorterSideScale(Vec2 screen, Vec2 reference);
    // The layout a canvas with default settings would give (objects outside a canvas).
    static UILayoutNode DefaultRootNode();
    static Rect DefaultCanvasToScreen(const Rect& r);
    static Vec2 DefaultScreenToCanvas(Vec2 p);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
