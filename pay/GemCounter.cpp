/*
 * Moves the number on a label towards the shared gem balance, a step each frame. Start sets
 * shown_, from_ and target_ to the balance with the timer already at its end, so the first view
 * does not count up. LateUpdate polls the balance itself; the listener only starts the pulse.
 */
#include "pay/GemCounter.h"

#include <algorithm>

#include "core/Currency.h"
#include "core/Util.h"
#include "pay/SGameDataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace pay {

void GemCounter::Start() {
    if (!label) label = platform::Ref<platform::Text>(gameObject()->GetComponent<platform::Text>());
    *shown_ = *from_ = *target_ = core::Currency::gems;
    *t_ = countSeconds;
    *started_ = true;
    platform::Ref<GemCounter> self(this);
    SGameDataManager::listener.OnGemsAdd(this, [self](int) {
        if (self) *self->pulse_ = 0.35f;
    });
}

void GemCounter::OnDestroy() {
    SGameDataManager::listener.Remove(this);
}

void GemCounter::LateUpdate() {
    if (!*started_) return;
    const float dt = platform::Time::unscaledDeltaTime();
    const int64_t now = core::Currency::gems;
    if (now != *target_) {
        // Counts up to a rise; a spend or a balance from the server shows at once.
        *from_ = now > *target_ ? *shown_ : now;
        *target_ = now;
        *t_ = now > *shown_ ? 0.0f : countSeconds;
    }
    *t_ = std::min(*t_ + dt, countSeconds);
    // Halfway through a rise from 100 to 200, k is 0.5, then 0.75 once eased, so 175 shows.
    float k = countSeconds > 0 ? *t_ / countSeconds : 1.0f;
    k = 1 - (1 - k) * (1 - k);  // eases out
    *shown_ = *from_ + static_cast<int64_t>((*target_ - *from_) * k);
    // The product above is a float and can miss a large balance by some gems, so the end value is
    // copied exactly.
    if (k >= 1) *shown_ = *target_;
    if (label) label->text = core::Util::ToThousandsString(*shown_);
    float scale = 1;
    if (*pulse_ > 0) {
        *pulse_ = std::max(0.0f, *pulse_ - dt);
        scale = 1 + 0.5f * *pulse_;
    }
    if (label) label->transform().localScale = {scale, scale};
}

}  // namespace pay
