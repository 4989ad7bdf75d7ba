#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRenderer.h"

namespace platform {
namespace {

constexpr Vec2 kDefaultReference{1280, 720};
constexpr float kDefaultMatch = 0.5f;

struct State {
    Vec2 screenOverride;  // (0, 0): the renderer's frame size
    std::vector<Ref<Canvas>> enabled;
};
State& S() {
    static State s;
    return s;
}
const ClassState::Registrar kReset("platform::Canvas", [] { S() = State{}; });

// Position in the hierarchy, for ordering canvases of equal sorting order.
std::vector<int> HierarchyKey(const GameObject* g) {
    std::vector<int> key;
    const Transform* t = &g->transform();
    for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
    auto roots = GameObject::AllRoots();
    auto it = std::find(roots.begin(), roots.end(), t->gameObject());
    key.push_back(static_cast<int>(it - roots.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

Vec2 ToScreen(Vec2 p, float scale) {
    return {p.x * scale, Canvas::screenSize().y - p.y * scale};
}
Rect ToScreen(const Rect& r, float scale) {
    return {r.x * scale, Canvas::screenSize().y - (r.y + r.height) * scale, r.width * scale,
            r.height * scale};
}
Vec2 FromScreen(Vec2 p, float scale) {
    return {p.x / scale, (Canvas::screenSize().y - p.y) / scale};
}

}  // namespace

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    match = Clamp(match, 0, 1);
    // Blend in log space so that 0.5 is the geometric mean of both scales.
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(Lerp(lw, lh, match));
}

float Canvas::scaleFactor() const {
    return ScaleFor(Canvas::screenSize(), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {Canvas::screenSize().x / s, Canvas::screenSize().y / s};
}

UILayoutNode Canvas::RootNode() const {
    UILayoutNode n;
    Vec2 sz = size();
    n.rect = {0, 0, sz.x, sz.y};
    return n;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    return ToScreen(p, scaleFactor());
}
Rect Canvas::CanvasToScreen(const Rect& r) const {
    return ToScreen(r, scaleFactor());
}
Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    return FromScreen(p, scaleFactor());
}

UILayoutNode Canvas::DefaultRootNode() {
    UILayoutNode n;
    float s = ScaleFor(Canvas::screenSize(), kDefaultReference, kDefaultMatch);
    n.rect = {0, 0, Canvas::screenSize().x / s, Canvas::screenSize().y / s};
    return n;
}
Rect Canvas::DefaultCanvasToScreen(const Rect& r) {
    return ToScreen(r, ScaleFor(Canvas::screenSize(), kDefaultReference, kDefaultMatch));
}
Vec2 Canvas::DefaultScreenToCanvas(Vec2 p) {
    return FromScreen(p, ScaleFor(Canvas::screenSize(), kDefaultReference, kDefaultMatch));
}

Vec2 Canvas::screenSize() {
    const Vec2& o = S().screenOverride;
    if (o.x > 0 && o.y > 0) return o;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
void Canvas::SetScreenSize(Vec2 pixels) {
    S().screenOverride = pixels;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    auto& list = S().enabled;
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (auto& ref : list) {
        Canvas* c = ref.get();
        if (c->isActiveAndEnabled() && c->isRootCanvas())
            entries.push_back({c, HierarchyKey(c->gameObject())});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

void Canvas::Awake() {
    Input::Install();
    EventSystem::Install();
    UIRenderer::Install();
}

void Canvas::OnEnable() {
    auto& list = S().enabled;
    if (std::none_of(list.begin(), list.end(), [&](const Ref<Canvas>& c) { return c == this; }))
        list.push_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(S().enabled, [&](const Ref<Canvas>& c) { return !c || c == this; });
}

}  // namespace platform
