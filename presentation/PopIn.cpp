/*
 * Scales the object by the share of duration that has passed since it was enabled.
 */
#include "presentation/PopIn.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace presentation {

float PopIn::ScaleAt(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    // The two lines meet at k = 0.7: 0.7 at 0, 0.88 at 0.35, 1.06 at 0.7, then down to 1 at 1.
    return k < 0.7f ? 0.7f + 0.36f * (k / 0.7f) : 1.06f - 0.06f * ((k - 0.7f) / 0.3f);
}

void PopIn::OnEnable() {
    t_ = 0;
    const float s = ScaleAt(0);
    transform().localScale = {s, s};
}

void PopIn::Update() {
    if (t_ >= duration) return;
    t_ += platform::Time::unscaledDeltaTime();
    // The last frame usually passes duration; ScaleAt clamps the share, so the panel ends at full
    // size.
    const float s = ScaleAt(duration > 0 ? t_ / duration : 1);
    transform().localScale = {s, s};
}

}  // namespace presentation
