#pragma once
// A 1280×720 canvas at scale 1 (canvas y = 720 − screen y) and helpers that
// feed the pointer and run whole engine frames, as a player's input arrives.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace uitest {

using namespace platform;

inline void Frame() {
    Engine::Step(1.0f / 60);
}

// A box at canvas position (x, y) = bottom-left, size (w, h), inside parent.
inline GameObject* Box(Transform* parent, const std::string& name, float x, float y, float w,
                       float h, bool image = true) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {w, h};
    if (image) g->AddComponent<UIImage>();
    return g;
}

inline Vec2 CenterOf(const GameObject* g) {
    Rect r = g->GetComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Mouse: press, release, move; each runs one frame.
inline void MouseDown(Vec2 p, int button = 0) {
    Input::FeedPointer(p, button, true);
    Frame();
}
inline void MouseUp(Vec2 p, int button = 0) {
    Input::FeedPointer(p, button, false);
    Frame();
}
inline void MouseMove(Vec2 p) {
    Input::FeedPointer(p);
    Frame();
}
inline void Click(Vec2 p) {
    MouseDown(p);
    MouseUp(p);
}
// Press at a, move in steps to b, release at b.
inline void DragMouse(Vec2 a, Vec2 b, int steps = 4) {
    MouseDown(a);
    for (int i = 1; i <= steps; ++i) MouseMove(a + (b - a) * (static_cast<float>(i) / steps));
    MouseUp(b);
}

struct UIScene {
    GameObject* root;
    Canvas* canvas;
    explicit UIScene(int sortingOrder = 0, const std::string& name = "Canvas") {
        Canvas::SetScreenSize({1280, 720});
        root = GameObject::Create(name);
        canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
    }
    Transform* t() const { return &root->transform(); }
};

}  // namespace uitest
