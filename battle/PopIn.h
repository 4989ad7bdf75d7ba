#pragma once
// A panel or banner that pops in when shown: from a speck (scale 0.01) to a
// little over full size and back, as the game's pop-ups do. With `hideAfter` > 0
// it goes away by itself that many seconds after it appeared (a banner such as
// "Level clear!"), fading over its last `fade` seconds (its CanvasGroup's alpha,
// added when missing). Runs on unscaled time, so a paused game still shows it.
// Main thread only.

#include "platform/engine/Component.h"

namespace battle {

class PopIn : public platform::Component {
  public:
    float duration = 0.22f;  // seconds to full size
    float hideAfter = 0;     // seconds shown; 0: until hidden by others
    float fade = 0.5f;

    void OnEnable() override;
    void Update() override;

    // The scale at fraction k (0..1) of the pop.
    static float ScaleAt(float k);

  private:
    platform::NotCopied<float> t_ = 0;
    void SetAlpha(float a);
};

}  // namespace battle
