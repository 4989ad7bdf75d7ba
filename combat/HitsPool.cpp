#include "combat/HitsPool.h"

#include "combat/Hits.h"
#include "combat/HitsComponent.h"
#include "platform/engine/GameObject.h"

namespace combat {

void HitsPool::Awake() {
    Hits::sample.clear();
    if (!sample) return;
    platform::GameObject* original = sample->gameObject();
    original->SetActive(false);
    Hits::sample.reserve(static_cast<size_t>(std::max(0, objectCount)));
    for (int i = 0; i < objectCount; ++i) {
        platform::GameObject* copy = platform::Instantiate(original, &transform());
        copy->transform().localScale = {1, 1};
        Hits::sample.emplace_back(copy->GetComponent<HitsComponent>());
    }
}

void HitsPool::OnDestroy() {
    // A pool that goes takes its texts along; a later pool replaces the list anyway.
    for (const auto& h : Hits::sample)
        if (h && h->gameObject()->transform().IsChildOf(&transform())) {
            Hits::sample.clear();
            break;
        }
}

}  // namespace combat
