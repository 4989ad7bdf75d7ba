#pragma once
// The pop-in of the game's panels: each time the object is shown it grows from
// 70 % to a slight overshoot and settles at full size within `duration` seconds
// of unscaled time (so it also plays over a paused battle).

#include "platform/engine/Component.h"

namespace presentation {

class PopIn : public platform::Component {
  public:
    PopIn() = default;
    PopIn(const PopIn&) = default;

    float duration = 0.22f;  // seconds

    // The scale at a share k (0..1) of the pop-in.
    static float ScaleAt(float k);

    void OnEnable() override;
    void Update() override;

  private:
    float t_ = 0;
};

}  // namespace presentation
