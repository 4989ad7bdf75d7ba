#include "combat/SpriteFrames.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace combat {

void SpriteFrames::Awake() {
    auto* a = GetComponent<platform::Animator>();
    platform::Ref<platform::SpriteRenderer> r = GetComponent<platform::SpriteRenderer>();
    if (!a || !r) return;
    platform::Ref<SpriteFrames> self(this);
    a->SetSpriteTarget([self, r](const std::string& name) {
        if (!self || !r) return;
        auto it = self->loaded_.find(name);
        if (it == self->loaded_.end())
            it = self->loaded_.emplace(name, platform::Resources::Load<platform::Sprite>(name))
                     .first;
        r->sprite = it->second;
    });
}

}  // namespace combat
