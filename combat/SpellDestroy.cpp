#include "combat/SpellDestroy.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

namespace combat {

void SpellDestroy::Start() {
    if (auto* a = GetComponent<platform::Animator>()) {
        a->AddEventReceiver("Death", this, [this](const platform::AnimationEvent&) { Death(); });
        // Also bounded by time: a clip without the event must not leave it behind.
        platform::Destroy(gameObject(), a->GetCurrentClipLength() + fallback);
    } else {
        platform::Destroy(gameObject(), fallback);
    }
}

void SpellDestroy::Death() {
    platform::Destroy(gameObject());
}

}  // namespace combat
