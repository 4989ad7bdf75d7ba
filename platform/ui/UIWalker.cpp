#include "platform/ui/UIWalker.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"

namespace platform {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The object's own group and mask, on top of what its parent passed down.
void ApplyOwn(UIElementState& s) {
    s.screenRect = s.canvas->CanvasToScreen(s.node.CanvasRect());
    for (auto& c : s.object->components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            s.alpha *= Clamp(g->alpha, 0, 1);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        } else if (dynamic_cast<RectMask2D*>(c.get())) {
            s.clip = s.clipped ? Intersect(s.clip, s.screenRect) : s.screenRect;
            s.clipped = true;
        }
    }
}

UIElementState RootState(const Canvas& canvas) {
    UIElementState s;
    s.object = canvas.gameObject();
    s.canvas = &canvas;
    s.node = canvas.RootNode();
    s.scale = canvas.scaleFactor();
    ApplyOwn(s);
    return s;
}

UIElementState ChildState(const UIElementState& parent, GameObject* child) {
    UIElementState s = parent;
    s.object = child;
    s.node = RectTransform::ChildNode(parent.node, child);
    ApplyOwn(s);
    return s;
}

// The children of every level of the walks in progress, as one stack kept between
// walks: a frame's walks allocate nothing once it has grown.
std::vector<Ref<GameObject>>& KidStack() {
    static std::vector<Ref<GameObject>> stack;
    return stack;
}

void WalkChildren(const UIElementState& parent, const UIWalker::Visitor& visit) {
    // Refs: a visitor may change the tree, destroying any object of the walk. The
    // stack may grow (deeper levels, a nested walk) while this level runs: by index.
    auto& stack = KidStack();
    const size_t base = stack.size();
    for (Transform* t : parent.object->transform().children()) stack.emplace_back(t->gameObject());
    const size_t end = stack.size();
    for (size_t i = base; i < end; ++i) {
        GameObject* g = stack[i].get();
        if (!g || !g->activeSelf()) continue;
        UIElementState s = ChildState(parent, g);
        if (visit(s) && stack[i]) WalkChildren(s, visit);
    }
    stack.resize(base);
}

}  // namespace

void UIWalker::Walk(const Canvas& canvas, const Visitor& visit) {
    if (!canvas.gameObject() || !canvas.gameObject()->activeInHierarchy()) return;
    UIElementState root = RootState(canvas);
    if (visit(root)) WalkChildren(root, visit);
}

UIElementState UIWalker::StateOf(const GameObject* obj) {
    if (!obj || !obj->activeInHierarchy()) return {};
    std::vector<GameObject*> chain;
    const Canvas* root = nullptr;
    for (const Transform* t = &obj->transform(); t; t = t->parent()) {
        auto* c = t->gameObject()->GetComponent<Canvas>();
        if (c && c->isRootCanvas()) {
            root = c;
            break;
        }
        chain.push_back(t->gameObject());
    }
    if (!root) return {};
    UIElementState s = RootState(*root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = ChildState(s, *it);
    return s;
}

}  // namespace platform
