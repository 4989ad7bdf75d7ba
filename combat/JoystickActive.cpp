#include "combat/JoystickActive.h"

#include "dungeon/CameraFollow2D.h"

namespace combat {

void JoystickActive::Update() {
    if (!Joystick) return;
    const bool show = !dungeon::CameraFollow2D::isLargeSize;
    if (Joystick->activeSelf() != show) Joystick->SetActive(show);
}

}  // namespace combat
