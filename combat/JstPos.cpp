/*
 * Each frame the joystick's zone is turned into eight flags, and the four diagonal ones are then
 * passed on to their highlight objects. A missing or inactive joystick counts as zone None, which
 * clears every flag.
 */
#include "combat/JstPos.h"

#include "platform/engine/ClassState.h"

namespace combat {

JstPos* JstPos::instance = nullptr;

namespace {

const platform::ClassState::Registrar kReset("JstPos", [] { JstPos::instance = nullptr; });

}  // namespace

void JstPos::Awake() {
    instance = this;
}

void JstPos::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void JstPos::SetZone(platform::JoystickZone zone) {
    using Z = platform::JoystickZone;
    // Every flag is assigned on each call, so no old one lingers. UpLeft sets directionUpLeft
    // alone; directionUp and directionLeft are false then.
    directionLeft = zone == Z::Left;
    directionRight = zone == Z::Right;
    directionUp = zone == Z::Up;
    directionDown = zone == Z::Down;
    directionUpLeft = zone == Z::UpLeft;
    directionDownLeft = zone == Z::DownLeft;
    directionDownRight = zone == Z::DownRight;
    directionUpRight = zone == Z::UpRight;
}

void JstPos::Update() {
    // A hidden joystick (map view) reads as released.
    const bool live = joystick && joystick->isActiveAndEnabled();
    SetZone(live ? joystick->zone() : platform::JoystickZone::None);
    // Same order as backDirection, since the loop pairs the two by index.
    const bool shown[4] = {directionDownLeft, directionDownRight, directionUpLeft,
                           directionUpRight};
    for (int i = 0; i < 4; ++i)
        if (backDirection[i] && backDirection[i]->activeSelf() != shown[i])
            backDirection[i]->SetActive(shown[i]);
}

}  // namespace combat
