#pragma once
// The joystick's eight direction zones as flags the battle controller reads, and
// the highlights of the four diagonal zones.
//
// The zone under the knob comes from the battle screen's joystick each frame; a
// zone's flag is true exactly while the knob is in it. Main thread only.

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/FixedJoystick.h"

namespace combat {

class JstPos : public platform::Component {
  public:
    bool directionLeft = false, directionRight = false, directionUp = false, directionDown = false;
    bool directionUpLeft = false, directionDownLeft = false, directionDownRight = false,
         directionUpRight = false;
    // Highlights of the diagonal zones: down-left, down-right, up-left, up-right.
    std::array<platform::Ref<platform::GameObject>, 4> backDirection;
    platform::Ref<platform::FixedJoystick> joystick;  // the knob's zone is read from it

    static JstPos* instance;

    // Sets the flags for the knob standing in `zone` (None clears them all).
    void SetZone(platform::JoystickZone zone);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace combat
