/*
 * Picks a hit-effect template, creates the object through SpellPool and sets it at the point of
 * the blow; NextIndex chooses, GetSpellEffect checks the choice and places it.
 */
#include "combat/SpellEffects.h"

#include "combat/ActiveSpellManager.h"
#include "combat/SpellPool.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

namespace combat {

SpellEffects* SpellEffects::instance = nullptr;

namespace {
const platform::ClassState::Registrar kReset("combat::SpellEffects",
                                             [] { SpellEffects::instance = nullptr; });
}  // namespace

void SpellEffects::Awake() {
    instance = this;
}

void SpellEffects::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Range leaves out its upper bound, so 14 templates give a draw from 0 to 12. The empowered index
// is returned without a look at the list's size, so GetSpellEffect has to check it and return null
// when it does not fit.
int SpellEffects::NextIndex() const {
    const int n = static_cast<int>(Spell.size());
    if (ActiveSpellManager::xDamageTimer > 0) return kEmpowered;
    // The last template is the empowered one: the draw leaves it out.
    return platform::Random::Range(0, n - 1);
}

platform::GameObject* SpellEffects::GetSpellEffect(platform::Vec3 position) {
    const int i = NextIndex();
    if (i < 0 || i >= static_cast<int>(Spell.size())) {
        platform::log::Warn("SpellEffects: no hit effect " + std::to_string(i) + " of " +
                            std::to_string(Spell.size()));
        return nullptr;
    }
    platform::Engine::ConstructionScope scope;
    platform::GameObject* g = SpellPool::Instantiate(Spell[static_cast<size_t>(i)]);
    if (g) {
        // Only x and y come from the caller; the object keeps its own depth.
        g->transform().localPosition = {position.x, position.y, g->transform().localPosition.z};
        g->transform().localRotation = 0;
    }
    return g;
}

}  // namespace combat
