/*
 * Works out the scale between screen pixels and canvas units and keeps the shared list of enabled
 * canvases. Scale, size and safe rectangle are computed from screenSize() on each call, so a new
 * screen size or override takes effect at once. OnEnable and OnDisable maintain the list, and
 * RootCanvases filters and sorts it into draw order. Screen y runs down while canvas y runs up, so
 * the conversions flip y as well as scaling.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRenderer.h"

namespace platform {
namespace {

// Must equal the default of Canvas::referenceResolution, or objects outside a canvas would be laid
// out differently from those in a default one.
constexpr Vec2 kDefaultReference{1280, 720};

struct State {
    Vec2 screenOverride;  // (0, 0): the renderer's frame size
    std::vector<Ref<Canvas>> enabled;
};
State& S() {
    static State s;
    return s;
}
const ClassState::Registrar kReset("platform::Canvas", [] { S() = State{}; });

// Whether a comes before b in the hierarchy (depth first, the active scene's roots
// before the persistent ones), for ordering canvases of equal sorting order.
// Walks up from both; allocates nothing.
bool HierarchyBefore(const GameObject* a, const GameObject* b) {
    auto depth = [](const Transform* t) {
        int d = 0;
        for (; t->parent(); t = t->parent()) ++d;
        return d;
    };
    const Transform* ta = &a->transform();
    const Transform* tb = &b->transform();
    int da = depth(ta), db = depth(tb);
    // An ancestor comes before what lies below it.
    bool aDeeper = da > db;
    while (da > db) ta = ta->parent(), --da;
    while (db > da) tb = tb->parent(), --db;
    // Meeting here means that one object lies above the other, or that both are the same. The one
    // that did not have to climb comes first; an object is not before itself, which keeps the
    // order strict.
    if (ta == tb) return !aDeeper && a != b;
    while (ta->parent() != tb->parent()) ta = ta->parent(), tb = tb->parent();
    // Both walks ended at roots. If just one root is in the active scene it comes first; otherwise
    // the sibling index decides.
    if (!ta->parent()) {
        const Scene* active = SceneManager::GetActiveScene();
        const bool pa = ta->gameObject()->scene() != active;
        const bool pb = tb->gameObject()->scene() != active;
        if (pa != pb) return pb;
    }
    return ta->GetSiblingIndex() < tb->GetSiblingIndex();
}

Vec2 ToScreen(Vec2 p, float scale) {
    return {p.x * scale, Canvas::screenSize().y - p.y * scale};
}
// The upper edge, y + height, becomes the y of the screen rectangle. On a screen 720 pixels high
// at scale 1, y 100 and height 50 give 720 - 150 = 570.
Rect ToScreen(const Rect& r, float scale) {
    return {r.x * scale, Canvas::screenSize().y - (r.y + r.height) * scale, r.width * scale,
            r.height * scale};
}
Vec2 FromScreen(Vec2 p, float scale) {
    return {p.x / scale, (Canvas::screenSize().y - p.y) / scale};
}
Rect FromScreenRect(const Rect& r, float scale) {
    return {r.x / scale, (Canvas::screenSize().y - r.y - r.height) / scale, r.width / scale,
            r.height / scale};
}

}  // namespace

// A 2560×720 screen against 1280×720 has the log scales 1 and 0; match 0.5 blends them to 0.5, a
// scale of about 1.41. Sizes that are not positive give 1, which keeps the logarithms defined.
float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    match = Clamp(match, 0, 1);
    // Blend in log space so that 0.5 is the geometric mean of both scales.
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(Lerp(lw, lh, match));
}

float Canvas::ShorterSideScale(Vec2 screen, Vec2 reference) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScale::kMatchWidthOrHeight)
        return ScaleFor(Canvas::screenSize(), referenceResolution, matchWidthOrHeight);
    return ShorterSideScale(Canvas::screenSize(), referenceResolution);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {Canvas::screenSize().x / s, Canvas::screenSize().y / s};
}

Rect Canvas::safeRect() const {
    const Vec2 screen = Canvas::screenSize();
    const float s = scaleFactor();
    if (!fitSafeArea) return {0, 0, screen.x / s, screen.y / s};
    return FromScreenRect(Screen::SafeAreaOf(screen), s);
}

UILayoutNode Canvas::RootNode() const {
    UILayoutNode n;
    Vec2 sz = size();
    n.rect = {0, 0, sz.x, sz.y};
    n.safe = safeRect();
    return n;
}

// Looks for a Canvas on the ancestors without asking whether that canvas is enabled.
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
    float s = ShorterSideScale(Canvas::screenSize(), kDefaultReference);
    n.rect = {0, 0, Canvas::screenSize().x / s, Canvas::screenSize().y / s};
    n.safe = FromScreenRect(Screen::SafeAreaOf(Canvas::screenSize()), s);
    return n;
}
Rect Canvas::DefaultCanvasToScreen(const Rect& r) {
    return ToScreen(r, ShorterSideScale(Canvas::screenSize(), kDefaultReference));
}
Vec2 Canvas::DefaultScreenToCanvas(Vec2 p) {
    return FromScreen(p, ShorterSideScale(Canvas::screenSize(), kDefaultReference));
}

Vec2 Canvas::screenSize() {
    const Vec2& o = S().screenOverride;
    // An override needs both parts positive: (1280, 0) still gives the renderer's size.
    if (o.x > 0 && o.y > 0) return o;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
void Canvas::SetScreenSize(Vec2 pixels) {
    S().screenOverride = pixels;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    auto& list = S().enabled;
    // Dead references go first, because the loop below dereferences each entry without a test.
    std::erase_if(list, [](const Ref<Canvas>& c) { return !c; });
    out.clear();
    for (auto& ref : list) {
        Canvas* c = ref.get();
        // Being a root is tested on each call, so a canvas moved below another one drops out
        // without registering again.
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    // A handful of canvases: an insertion sort is stable and needs no buffer.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return HierarchyBefore(a->gameObject(), b->gameObject());
    };
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    RootCanvases(out);
    return out;
}

void Canvas::Awake() {
    Input::Install();
    EventSystem::Install();
    UIRenderer::Install();
}

void Canvas::OnEnable() {
    auto& list = S().enabled;
    // A second entry would make RootCanvases return this canvas twice.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<Canvas>& c) { return c == this; }))
        list.push_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(S().enabled, [&](const Ref<Canvas>& c) { return !c || c == this; });
}

}  // namespace platform
