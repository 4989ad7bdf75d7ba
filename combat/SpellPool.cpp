/*
 * Hands out objects by template path, reusing ones destroyed earlier before making new ones. Each
 * path has a Pool in a process-wide map. The first object made from a path is noted in its pool
 * before the caller can change it, and the pool becomes the object's recycler, so the engine gives
 * the object back through Keep. The next request for that path resets a kept object from the note
 * and revives it. The note must exist before an object can be kept, since Reset has nothing else
 * to go by.
 */
#include "combat/SpellPool.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/ArrowScript.h"
#include "combat/SpellDestroy.h"
#include "combat/SpellHelper.h"
#include "platform/anim/Animator.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace combat {

using platform::GameObject;

namespace {

// The fields of a component as its template made them.
void Restore(SpellHelper& h, const SpellHelper& made) {
    h.isAction = made.isAction;
    h.timeAlive = made.timeAlive;
    h.timerSpell = made.timerSpell;
    // Emptied instead of copied, so nothing gathered in the last life is met in the next one.
    h.enemyInAOE.clear();
    h.isProceeding = made.isProceeding;
    h.damage = made.damage;
    h.id = made.id;
    h.Character = made.Character;
    h.timerDamageChar = made.timerDamageChar;
    h.numDamageEnemy = made.numDamageEnemy;
    h._coll = made._coll;
    h.timeDisCollider = made.timeDisCollider;
    h.isEnemy = made.isEnemy;
    h.direction = made.direction;
    h.followHero = made.followHero;
}

void Restore(ArrowScript& a, const ArrowScript& made) {
    a.direction = made.direction;
    a.isFly = made.isFly;
    a.isSpell = made.isSpell;
    a.idSpell = made.idSpell;
    a.speed = made.speed;
    a.numDamageEnemy = made.numDamageEnemy;
    a.isEnemy = made.isEnemy;
}

void Restore(SpellDestroy& d, const SpellDestroy& made) {
    d.fallback = made.fallback;
}

// What a template makes, noted from its first object before anyone set it up.
struct Made {
    platform::Vec3 position;
    float rotation = 0;
    platform::Vec2 scale{1, 1};
    std::vector<bool> enabled;                 // by component
    std::vector<platform::Color> colors;       // by sprite renderer, in component order
    std::vector<std::pair<bool, bool>> flips;  // the same
    std::unique_ptr<SpellHelper> helper;
    std::unique_ptr<ArrowScript> arrow;
    std::unique_ptr<SpellDestroy> destroy;
};

template <class T>
std::unique_ptr<T> CopyOf(const GameObject& g) {
    // Null when the template has no such component; Reset tests for that before it calls Restore.
    const T* c = g.GetComponent<T>();
    return c ? std::make_unique<T>(*c) : nullptr;
}

// Walks the components in the order Reset walks them, so positions match later. A sprite renderer,
// an animator and a second renderer give three enabled flags but two colours, and the second
// colour belongs to the third component.
Made Note(const GameObject& g) {
    Made m;
    const platform::Transform& t = g.transform();
    m.position = t.localPosition;
    m.rotation = t.localRotation;
    m.scale = t.localScale;
    for (const auto& c : g.components()) {
        m.enabled.push_back(c->enabled());
        if (const auto* r = dynamic_cast<const platform::SpriteRenderer*>(c.get())) {
            m.colors.push_back(r->color);
            m.flips.emplace_back(r->flipX, r->flipY);
        }
    }
    m.helper = CopyOf<SpellHelper>(g);
    m.arrow = CopyOf<ArrowScript>(g);
    m.destroy = CopyOf<SpellDestroy>(g);
    return m;
}

// Back to what the template made, while the object is switched off.
void Reset(GameObject& g, const Made& m) {
    platform::Transform& t = g.transform();
    t.localPosition = m.position;
    t.localRotation = m.rotation;
    t.localScale = m.scale;
    size_t renderer = 0;
    const auto& comps = g.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        platform::Component* c = comps[i].get();
        // Components beyond those noted keep the flag they have.
        if (i < m.enabled.size()) c->SetEnabled(m.enabled[i]);
        if (auto* r = dynamic_cast<platform::SpriteRenderer*>(c); r && renderer < m.colors.size()) {
            r->color = m.colors[renderer];
            r->flipX = m.flips[renderer].first;
            r->flipY = m.flips[renderer].second;
            ++renderer;
        } else if (auto* a = dynamic_cast<platform::Animator*>(c)) {
            // Setting the controller it already has brings the animator back to its first state.
            a->SetController(a->runtimeAnimatorController());
        } else if (auto* b = dynamic_cast<platform::Rigidbody2D*>(c)) {
            b->SetVelocity({});
            b->SetAngularVelocity(0);
        } else if (auto* h = dynamic_cast<SpellHelper*>(c); h && m.helper) {
            Restore(*h, *m.helper);
        } else if (auto* ar = dynamic_cast<ArrowScript*>(c); ar && m.arrow) {
            Restore(*ar, *m.arrow);
        } else if (auto* d = dynamic_cast<SpellDestroy*>(c); d && m.destroy) {
            Restore(*d, *m.destroy);
        }
    }
}

class Pool final : public platform::ObjectRecycler {
  public:
    // One made before the class state was reset is not kept: nothing says how to reset it.
    void Keep(std::unique_ptr<GameObject> obj) override {
        // Otherwise obj is freed when it goes out of scope here.
        if (noted) kept.push_back(std::move(obj));
    }

    bool noted = false;
    Made made;
    std::vector<std::unique_ptr<GameObject>> kept;
};

// A pool per template, for the process: the objects it made point at it.
std::map<std::string, std::unique_ptr<Pool>, std::less<>>& Pools() {
    // Made with new and never deleted, so the pools are still there during static destruction at
    // exit, when an object could still point at one.
    static auto& pools = *new std::map<std::string, std::unique_ptr<Pool>, std::less<>>;
    return pools;
}

const platform::ClassState::Registrar kReset("combat::SpellPool", [] {
    // Templates may be registered anew after a reset: they are noted again.
    for (auto& [path, pool] : Pools()) {
        // The Pool stays in the map and only its contents go, because objects handed out earlier
        // still hold its address as their recycler.
        pool->kept.clear();
        pool->noted = false;
        pool->made = {};
    }
});

}  // namespace

GameObject* SpellPool::Instantiate(std::string_view path) {
    auto it = Pools().find(path);
    if (it == Pools().end())
        it = Pools().emplace(std::string(path), std::make_unique<Pool>()).first;
    Pool& pool = *it->second;
    if (!pool.kept.empty()) {
        std::unique_ptr<GameObject> obj = std::move(pool.kept.back());
        pool.kept.pop_back();
        // Has to come before Revive, so that what Revive runs meets the template's values and not
        // those of the last life.
        Reset(*obj, pool.made);
        return platform::Engine::Revive(std::move(obj));
    }
    GameObject* g = platform::Resources::Instantiate(path);
    // Note and Reset deal with one object's own transform and components, so an object with a
    // parent or children goes out without a recycler. A null is passed on to the caller.
    if (!g || g->transform().parent() || g->transform().childCount() > 0) return g;
    if (!pool.noted) {
        // Taken before the return, since the caller sets the object up afterwards.
        pool.made = Note(*g);
        pool.noted = true;
    }
    platform::Engine::SetRecycler(g, &pool);
    return g;
}

int SpellPool::KeptCount(std::string_view path) {
    auto it = Pools().find(path);
    return it == Pools().end() ? 0 : static_cast<int>(it->second->kept.size());
}

}  // namespace combat
