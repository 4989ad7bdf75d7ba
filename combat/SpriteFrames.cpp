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
    renderer_ = GetComponent<platform::SpriteRenderer>();
    if (!a || !renderer_) return;
    // Only `this`: the target is set for every life of a recycled object, and a
    // callback this small is kept without the heap. OnDestroy takes it back.
    a->SetSpriteTarget([this](const std::string& name) {
        if (!renderer_) return;
        auto& loaded = Loaded();
        auto it = loaded.find(name);
        if (it == loaded.end())
            it = loaded.emplace(name, platform::Resources::Load<platform::Sprite>(name)).first;
        renderer_->sprite = it->second;
    });
}

void SpriteFrames::OnDestroy() {
    if (auto* a = GetComponent<platform::Animator>()) a->SetSpriteTarget(nullptr);
}

}  // namespace combat
