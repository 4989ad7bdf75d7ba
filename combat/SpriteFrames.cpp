#include "combat/SpriteFrames.h"

#include "platform/anim/Animator.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace combat {

std::map<std::string, std::shared_ptr<platform::Sprite>, std::less<>>& SpriteFrames::Loaded() {
    static std::map<std::string, std::shared_ptr<platform::Sprite>, std::less<>> loaded;
    static const platform::ClassState::Registrar kReset("combat::SpriteFrames",
                                                        [] { loaded.clear(); });
    return loaded;
}

void SpriteFrames::Awake() {
    auto* a = GetComponent<platform::Animator>();
    platform::Ref<platform::SpriteRenderer> r = GetComponent<platform::SpriteRenderer>();
    if (!a || !r) return;
    platform::Ref<SpriteFrames> self(this);
    a->SetSpriteTarget([self, r](const std::string& name) {
        if (!self || !r) return;
        auto& loaded = Loaded();
        auto it = loaded.find(name);
        if (it == loaded.end())
            it = loaded.emplace(name, platform::Resources::Load<platform::Sprite>(name)).first;
        r->sprite = it->second;
    });
}

}  // namespace combat
