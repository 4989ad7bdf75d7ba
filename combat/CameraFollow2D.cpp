/*
 * Moves the battle camera in one of two modes. In the normal view each Update eases it towards a
 * point beside and above the hero, on the side given by faceLeft; in the map view Pan eases it
 * towards a target that dragging shifts. SetSize switches modes and calls FindPlayer, which jumps
 * to the hero without easing. Start must run before SetSize, since it records the size that
 * closing the map restores.
 */
#include "combat/CameraFollow2D.h"

#include <cmath>

#include "platform/engine/ClassState.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace combat {

using platform::Vec2;
using platform::Vec3;

CameraFollow2D* CameraFollow2D::_internal = nullptr;
bool CameraFollow2D::isLargeSize = false;

namespace {

const platform::ClassState::Registrar kReset("CameraFollow2D", [] {
    CameraFollow2D::_internal = nullptr;
    CameraFollow2D::isLargeSize = false;
});

// Whole units give the facing test a dead zone: going from 2.6 to 3.4 stays at 3 and turns
// nothing, while 2.6 to 2.4 drops from 3 to 2 and counts as a move left.
int RoundX(float x) {
    return static_cast<int>(std::lround(x));
}

}  // namespace

void CameraFollow2D::Awake() {
    Vec3 p = transform().position();
    targetPosX = p.x;
    targetPosY = p.y;
}

void CameraFollow2D::Start() {
    isLargeSize = false;
    cam = GetComponent<platform::Camera>();
    player = platform::GameObject::FindWithTag("Player");
    if (cam) startSize = cam->orthographicSize;
    _internal = this;
    // The side must come from faceLeft alone; a negative lead would swap left and right.
    offset.x = std::fabs(offset.x);
    FindPlayer(faceLeft);
}

void CameraFollow2D::OnDestroy() {
    if (_internal == this) _internal = nullptr;
}

void CameraFollow2D::FindPlayer(bool playerFaceLeft) {
    player = platform::GameObject::FindWithTag("Player");
    if (!player) return;
    Vec3 hero = player->transform().position();
    lastX = RoundX(hero.x);
    Vec3 p = transform().position();
    transform().SetPosition(
        {playerFaceLeft ? hero.x - offset.x : hero.x + offset.x, hero.y + offset.y, p.z});
}

void CameraFollow2D::SetSize() {
    if (isLargeSize) {
        if (cam) cam->orthographicSize = startSize;
        FindPlayer(faceLeft);
        isLargeSize = false;
        Vec3 p = transform().position();
        targetPosX = p.x;
        targetPosY = p.y;
    } else {
        FindPlayer(faceLeft);
        if (cam) cam->orthographicSize = kMapSize;
        isLargeSize = true;
        // Pan from where the camera now is; targets left from an earlier view would
        // slide the map away from the hero as it opens.
        Vec3 p = transform().position();
        targetPosX = p.x;
        targetPosY = p.y;
    }
}

void CameraFollow2D::Pan() {
    using platform::Input;
    // The primary pointer: the first finger down, or the mouse standing in for it.
    if (cam && Input::touchCount() > 0) {
        const platform::Touch t = Input::GetTouch(0);
        const Vec2 world = cam->ScreenToWorldPoint({t.position.x, t.position.y, 0}).xy();
        if (t.phase == platform::TouchPhase::Began) startPos = world;
        if (t.phase != platform::TouchPhase::Ended && t.phase != platform::TouchPhase::Canceled) {
            // The pointer's world point is taken anew through the moving camera, so a drag
            // settles: grabbed at 10 and now over 12 with the camera at 0, the target is -2, and
            // once there the pointer is over 10 again and the delta is 0.
            const Vec2 delta = world - startPos;
            const Vec3 p = transform().position();
            targetPosX = platform::Clamp(p.x - delta.x, -kDragLimit, kDragLimit);
            targetPosY = platform::Clamp(p.y - delta.y, -kDragLimit, kDragLimit);
        }
    }
    // Deliberately not clamped: a long frame may overshoot, as the map view always did.
    const float t = speed * platform::Time::deltaTime();
    Vec3 p = transform().position();
    transform().SetPosition(
        {platform::Lerp(p.x, targetPosX, t), platform::Lerp(p.y, targetPosY, t), p.z});
}

void CameraFollow2D::Update() {
    if (platform::Input::GetKeyDown(platform::KeyCode::M)) SetSize();
    // Ahead of the hero check, so the map still pans while there is no hero.
    if (isLargeSize) Pan();

    if (!player) player = platform::GameObject::FindWithTag("Player");
    if (!player) return;

    Vec3 hero = player->transform().position();
    const int r = RoundX(hero.x);
    if (r != lastX) faceLeft = lastX > r;
    lastX = r;

    if (!isLargeSize) {
        Vec3 p = transform().position();
        Vec3 target{faceLeft ? hero.x - offset.x : hero.x + offset.x, hero.y + offset.y, p.z};
        // At damping 3 a frame of 0.02 s covers 0.06 of the gap; from a third of a second on, the
        // cap lands on the target instead of beyond it.
        const float t = platform::Clamp(damping * platform::Time::deltaTime(), 0, 1);
        transform().SetPosition(Vec3::Lerp(p, target, t));
    }
}

}  // namespace combat
