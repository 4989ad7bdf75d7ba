/*
 * Turns pointer events into a direction vector no longer than 1 and moves the knob to match. A
 * press claims the stick for one pointer id, drags with that id recompute the direction through
 * Follow, and its release or a disable zeroes it. FloatingJoystickArea tracks no press of its own:
 * it shifts the stick's transform to the press and forwards events to the stick, whose held state
 * decides when the base may move.
 */
#include "platform/ui/FixedJoystick.h"

#include <cmath>
#include <numbers>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

JoystickZone FixedJoystick::ZoneOf(Vec2 d, float minMagnitude) {
    // The 1e-6 floor rejects a zero vector, which has no angle, even when minMagnitude is 0.
    if (d.Length() < std::max(minMagnitude, 1e-6f)) return JoystickZone::None;
    // Degrees counter-clockwise from right, sectors centred on each direction.
    float deg = std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>;
    if (deg < 0) deg += 360;
    static constexpr JoystickZone kByOctant[8] = {
        JoystickZone::Right, JoystickZone::UpRight,  JoystickZone::Up,   JoystickZone::UpLeft,
        JoystickZone::Left,  JoystickZone::DownLeft, JoystickZone::Down, JoystickZone::DownRight};
    // Half a sector is added so that each one straddles its direction: 60° gives 82.5 / 45, octant
    // 1 (UpRight). The modulo wraps the top: 350° gives 372.5 / 45, octant 8, which becomes 0
    // (Right).
    int octant = static_cast<int>(std::floor((deg + 22.5f) / 45)) % 8;
    return kByOctant[octant];
}

RectTransform* FixedJoystick::base() const {
    if (RectTransform* b = background.get()) return b;
    return GetComponent<RectTransform>();
}

void FixedJoystick::Follow(Vec2 screen) {
    RectTransform* b = base();
    if (!b) return;
    Rect r = b->rect();
    Vec2 local = b->ScreenToLocal(screen);
    Vec2 radius{r.width / 2, r.height / 2};
    // An empty rectangle has no radius to divide by; the previous input stays.
    if (radius.x <= 0 || radius.y <= 0) return;
    Vec2 centre{r.x + radius.x, r.y + radius.y};
    Vec2 in{(local.x - centre.x) / radius.x, (local.y - centre.y) / radius.y};
    float len = in.Length();
    // Scaling the whole vector keeps its angle, which clamping each axis would not: (1.2, 1.6) has
    // length 2 and becomes (0.6, 0.8).
    if (len > 1) in = in / len;
    // The range above the dead zone is not stretched: with deadZone 0.2, a push of 0.2 reads 0.2.
    if (len < deadZone) in = {};
    input_ = in;
    if (RectTransform* h = handle.get())
        h->anchoredPosition = {in.x * radius.x * handleRange, in.y * radius.y * handleRange};
}

void FixedJoystick::Release() {
    held_ = false;
    input_ = Vec2{};
    if (RectTransform* h = handle.get()) h->anchoredPosition = {};
}

void FixedJoystick::OnPointerDown(PointerEventData& e) {
    if (held_ || e.button != 0) return;
    held_ = true;
    pointer_ = e.pointerId;
    Follow(e.position);
}

void FixedJoystick::OnDrag(PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) Follow(e.position);
}

void FixedJoystick::OnPointerUp(PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) Release();
}

void FixedJoystick::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;  // the knob follows from the first pixel
}

void FixedJoystick::OnDisable() {
    Release();
}

void FloatingJoystickArea::OnPointerDown(PointerEventData& e) {
    FixedJoystick* js = joystick.get();
    // A second press must not shift the base while another pointer holds the stick.
    if (!js || js->isHeld() || e.button != 0) return;
    auto* rt = js->GetComponent<RectTransform>();
    if (!rt) return;
    // Centre the base on the press: the press in the base's own units, from its
    // centre, scaled into its parent's units.
    const Rect r = rt->rect();
    const Vec2 local = rt->ScreenToLocal(e.position);
    const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const Vec2 s = rt->transform().localScale;
    Transform& t = rt->transform();
    // With localScale 0.5, a press 40 units right of the centre moves the base 20.
    t.localPosition.x += (local.x - centre.x) * s.x;
    t.localPosition.y += (local.y - centre.y) * s.y;
    // Forwarded after the move, so that Follow measures the press from the new centre.
    js->OnPointerDown(e);
}

void FloatingJoystickArea::OnDrag(PointerEventData& e) {
    if (FixedJoystick* js = joystick.get()) js->OnDrag(e);
}

void FloatingJoystickArea::OnPointerUp(PointerEventData& e) {
    FixedJoystick* js = joystick.get();
    if (!js) return;
    js->OnPointerUp(e);
    // Still held when another pointer was the one released; the base then stays put.
    if (!js->isHeld()) Home();
}

void FloatingJoystickArea::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void FloatingJoystickArea::OnDisable() {
    Home();
}

// Home is x and y zero in the parent's space, not the position before the press.
void FloatingJoystickArea::Home() {
    FixedJoystick* js = joystick.get();
    if (!js) return;
    Transform& t = js->transform();
    t.localPosition.x = 0;
    t.localPosition.y = 0;
}

}  // namespace platform
