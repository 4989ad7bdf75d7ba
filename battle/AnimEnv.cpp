/*
 * Waking ties the animator to this object, a player's touch then starts the animation, and its
 * Death event destroys the object. Without an animator nothing is hooked up and touches are
 * ignored.
 */
#include "battle/AnimEnv.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace battle {

void AnimEnv::Awake() {
    if (!anim) anim = GetComponent<platform::Animator>();
    if (!anim) return;
    anim->AddEventReceiver("Death", this, [this] { Death(); });
    platform::Ref<platform::SpriteRenderer> view(GetComponent<platform::SpriteRenderer>());
    anim->SetPropertySink([view](const std::string& property, float value) {
        if (property == "alpha" && view) view->color.a = value;
    });
}

void AnimEnv::OnTriggerEnter2D(platform::Collider2D* other) {
    if (!other || !other->CompareTag("Player") || !anim) return;
    anim->SetTrigger("Play");
    // Each entry sets the trigger again, but the burst is tried only once, even if creating it
    // fails.
    if (*played_ || burst.empty()) return;
    *played_ = true;
    if (platform::GameObject* fx = platform::Resources::Instantiate(burst, transform().parent())) {
        const platform::Vec3 p = transform().position();
        // Keeps the burst's own z, so its depth stays as instantiated.
        fx->transform().SetPosition({p.x, p.y, fx->transform().position().z});
    }
}

void AnimEnv::Death() {
    platform::Destroy(gameObject());
}

}  // namespace battle
