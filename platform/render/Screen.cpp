/*
 * Reports the frame size and the part of it clear of the insets. The size is asked of the current
 * renderer on each call, so it follows a resize, while the insets sit in one static value that
 * SetSafeInsets replaces and a class-state reset zeroes.
 */
#include "platform/render/Screen.h"

#include <algorithm>

#include "platform/engine/ClassState.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {

SafeInsets& Insets() {
    static SafeInsets insets;
    return insets;
}

const ClassState::Registrar kReset("platform::Screen", [] { Insets() = {}; });

// Both insets of one axis, shrunk together so that at least a quarter stays.
void Fit(float size, float& a, float& b) {
    const float most = size * 0.75f;
    if (a + b <= most || a + b <= 0) return;
    // For a size of 1000 with insets 600 and 400, most is 750 and k is 0.75: they become 450 and
    // 300, keeping their ratio and leaving 250.
    const float k = most / (a + b);
    a *= k;
    b *= k;
}

}  // namespace

int Screen::width() {
    Renderer* r = RenderSystem::renderer();
    return r ? r->width() : kReferenceWidth;
}

int Screen::height() {
    Renderer* r = RenderSystem::renderer();
    return r ? r->height() : kReferenceHeight;
}

Rect Screen::SafeAreaOf(Vec2 frame) {
    const SafeInsets& in = Insets();
    float l = static_cast<float>(in.left), r = static_cast<float>(in.right);
    float t = static_cast<float>(in.top), b = static_cast<float>(in.bottom);
    Fit(frame.x, l, r);
    Fit(frame.y, t, b);
    return {l, t, std::max(0.0f, frame.x - l - r), std::max(0.0f, frame.y - t - b)};
}

Rect Screen::safeArea() {
    return SafeAreaOf({static_cast<float>(width()), static_cast<float>(height())});
}

SafeInsets Screen::safeInsets() {
    return Insets();
}

void Screen::SetSafeInsets(SafeInsets insets) {
    Insets() = {std::max(0, insets.left), std::max(0, insets.top), std::max(0, insets.right),
                std::max(0, insets.bottom)};
}

}  // namespace platform
