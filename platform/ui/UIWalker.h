#pragma once
// Walks the active objects of a root canvas in draw order (parents before
// children, siblings in order), with each object's resolved rectangle, clip,
// group alpha and flags. Drawing and ray casts share it so that what is hit is
// what is seen.

#include <functional>

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Canvas;
class GameObject;

struct UIElementState {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    UILayoutNode node;         // canvas units
    Rect screenRect;           // pixels, y down
    bool clipped = false;      // a RectMask2D above (or on) it
    Rect clip;                 // screen pixels, when clipped
    float alpha = 1;           // product of the CanvasGroup alphas
    bool interactable = true;  // no CanvasGroup above says otherwise
    bool blocksRaycasts = true;
    float scale = 1;  // screen pixels per canvas unit
    // Whether a screen point is inside the clip (true when not clipped).
    bool InsideClip(Vec2 p) const { return !clipped || clip.Contains(p); }
};

class UIWalker {
  public:
    // visit returns false to skip the object's children.
    using Visitor = std::function<bool(const UIElementState&)>;
    static void Walk(const Canvas& canvas, const Visitor& visit);
    // The state of one object (by walking up to its canvas); nullopt-like
    // object == nullptr when it is not inside an active root canvas.
    static UIElementState StateOf(const GameObject* obj);
};

}  // namespace platform
