#include "combat/Hits.h"

#include <string>

#include "combat/HitsComponent.h"
#include "platform/engine/ClassState.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace combat {

std::vector<platform::Ref<HitsComponent>> Hits::sample;

namespace {
const platform::ClassState::Registrar kReset("combat::Hits", [] { Hits::sample.clear(); });
}  // namespace

bool Hits::IsBehind(platform::Vec3 position) {
    const platform::Camera* cam = platform::Camera::main();
    if (!cam) return false;
    const platform::Vec3 f = platform::Camera::forward();
    const platform::Vec3 d = position - cam->transform().position();
    return f.x * d.x + f.y * d.y + f.z * d.z < 0;
}

bool Hits::HasFree() {
    for (const auto& h : sample)
        if (h && !h->isActiveAndEnabled()) return true;
    return false;
}

int Hits::ActiveCount() {
    int n = 0;
    for (const auto& h : sample)
        if (h && h->isActiveAndEnabled()) ++n;
    return n;
}

void Hits::AddHit(platform::Vec3 position, std::string_view damage, platform::Color color,
                  float lifeTime, std::string_view _type, float scale) {
    HitsComponent* free = nullptr;
    // A linear scan for the first free text: the pool is small and never grows.
    for (const auto& h : sample) {
        if (h && !h->isActiveAndEnabled()) {
            free = h.get();
            break;
        }
    }
    if (!free || IsBehind(position)) return;
    // A loot name comes marked up ("<color=green>Common Bow</color>"): the text
    // (drawn plain, over its shadow) shows the words in the markup's colour.
    std::string shown(damage);
    if (shown.find('<') != std::string::npos) {
        const auto runs = platform::RichText::Parse(shown, platform::TextStyle{.color = color});
        if (!runs.empty()) color = runs.front().style.color;
        shown = platform::RichText::StripTags(shown);
    }
    if (platform::Text* t = free->getText()) {
        t->text = shown;
        t->color = color;
    }
    if (free->shadow) free->shadow->text = shown;
    platform::Color hidden = color;
    hidden.a = 0;
    free->SetOptions(hidden, lifeTime, position, std::string(_type));
    free->clear = color;
    free->gameObject()->transform().localScale = {scale, scale};
    // The icon stands just left of the text, whatever its width.
    if (free->coinObj && !_type.empty())
        if (auto* rt = free->coinObj->GetComponent<platform::RectTransform>())
            if (platform::Text* t = free->getText())
                rt->anchoredPosition = {-t->PreferredSize().x / 2 - rt->sizeDelta.x / 2 - 2, 0};
    free->gameObject()->SetActive(true);
}

}  // namespace combat
