#pragma once
// Hides the battle screen's joystick while the camera shows the map view.
// Put it on an object that stays active (the canvas), not on the joystick itself.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace combat {

class JoystickActive : public platform::Component {
  public:
    platform::Ref<platform::GameObject> Joystick;

    void Update() override;
};

}  // namespace combat
