/*
 * Restarts a scale animation at each enabling, advances it each frame, and switches the object off
 * once hideAfter has passed.
 */
#include "battle/PopIn.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace battle {

float PopIn::ScaleAt(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    // Grows past full size, then settles.
    if (k < 0.7f) return 0.01f + (1.06f - 0.01f) * (k / 0.7f);
    // Meets the first branch at 1.06 when k is 0.7; k = 0.85 gives 1.03 and k = 1 gives 1.
    return 1.06f - 0.06f * ((k - 0.7f) / 0.3f);
}

void PopIn::OnEnable() {
    t_ = 0;
    transform().localScale = {ScaleAt(0), ScaleAt(0)};
    // An earlier showing may have faded the alpha down.
    if (hideAfter > 0) SetAlpha(1);
}

void PopIn::Update() {
    t_ = t_ + platform::Time::unscaledDeltaTime();
    const float s = ScaleAt(duration > 0 ? t_ / duration : 1);
    transform().localScale = {s, s};
    if (hideAfter <= 0) return;
    if (t_ >= hideAfter) {
        gameObject()->SetActive(false);
        return;
    }
    // With hideAfter 2 and fade 0.5, t_ = 1.75 gives alpha 0.5.
    if (fade > 0 && t_ > hideAfter - fade) SetAlpha((hideAfter - t_) / fade);
}

void PopIn::SetAlpha(float a) {
    auto* group = GetComponent<platform::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<platform::CanvasGroup>();
    group->alpha = std::clamp(a, 0.0f, 1.0f);
}

}  // namespace battle
