#pragma once
// Makes a panel pop in: each time its object is shown, it starts at scale 0.01
// and grows to full size in `seconds` (real time, so a paused game still pops),
// overshooting a little before it settles. Put it on the panel's frame, under
// the dim that covers the screen. Main thread only.

#include "platform/engine/Component.h"

namespace hub {

class PanelPop : public platform::Component {
  public:
    static constexpr float kStartScale = 0.01f;
    float seconds = 0.18f;

    // The scale at a share of the pop (0 to 1): from 0.01 up, past 1, back to 1.
    static float ScaleAt(float share);

    void OnEnable() override;
    void Update() override;

  private:
    float time_ = 0;
};

}  // namespace hub
