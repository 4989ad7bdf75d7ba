/*
 * Scales its object from kStartScale to 1 after each OnEnable(), which rewinds the timer that
 * Update() advances.
 */
#include "hub/PanelPop.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace hub {

float PanelPop::ScaleAt(float share) {
    const float t = platform::Clamp(share, 0, 1);
    // Ease out with a small overshoot (about 6 %).
    constexpr float c = 1.2f;
    const float u = t - 1;
    // At t = 0, u is -1 and this is 1 - 2.2 + 1.2 = 0; at t = 1, u is 0 and it is 1.
    const float eased = 1 + (c + 1) * u * u * u + c * u * u;
    return kStartScale + (1 - kStartScale) * eased;
}

void PanelPop::OnEnable() {
    time_ = 0;
    transform().localScale = {kStartScale, kStartScale};
}

void PanelPop::Update() {
    if (time_ >= seconds) return;
    time_ += platform::Time::unscaledDeltaTime();
    const float s = time_ >= seconds ? 1 : ScaleAt(time_ / seconds);
    transform().localScale = {s, s};
}

}  // namespace hub
