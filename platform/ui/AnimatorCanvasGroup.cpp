/*
 * On Awake, hands the Animator a sink that writes the "alpha" property, limited to 0..1, into this
 * object's CanvasGroup and ignores other properties.
 */
#include "platform/ui/AnimatorCanvasGroup.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

void AnimatorCanvasGroup::Awake() {
    auto* animator = GetComponent<Animator>();
    if (!animator) return;
    auto* group = GetComponent<CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
    // The Ref lets the sink skip the write once the group is gone.
    Ref<CanvasGroup> target(group);
    animator->SetPropertySink([target](const std::string& property, float value) {
        if (property == "alpha" && target) target->alpha = Clamp(value, 0, 1);
    });
}

}  // namespace platform
