/*
 * Compares the camera's view with the joystick's state each frame and switches only on a
 * difference.
 */
#include "combat/JoystickActive.h"

#include "combat/CameraFollow2D.h"

namespace combat {

void JoystickActive::Update() {
    if (!Joystick) return;
    const bool show = !CameraFollow2D::isLargeSize;
    if (Joystick->activeSelf() != show) Joystick->SetActive(show);
}

}  // namespace combat
