/*
 * Keeps the units lying on the ground, tagged with their scene, and moves them into the bag when
 * they are picked up. The list is static and so outlives the drop point, whose Update() follows
 * its target, matches the pick-up objects to the list and handles taps. A pick-up carries just a
 * key: tapping it or walking into it goes through PickUpHere to PickUp, which lowers the count in
 * the list. The object itself disappears when a later SyncPickups() finds no units left for it.
 */
#include "items/InventoryDrop.h"

#include <algorithm>
#include <cmath>

#include "core/SceneNames.h"
#include "items/Inventory.h"
#include "items/InventoryTemplate.h"
#include "items/PanelParts.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/EventSystem.h"

namespace items {

using namespace platform;

std::vector<InventoryDrop::Unit> InventoryDrop::ground;
Ref<InventoryDrop> InventoryDrop::instance;

namespace {

const ClassState::Registrar kReset("items::InventoryDrop", [] {
    InventoryDrop::ground.clear();
    InventoryDrop::instance = nullptr;
});

constexpr float kPickupDepth = 0.6f;  // over the floor, under the characters
constexpr float kPickupSize = 0.8f;   // the longer side of a pick-up, world units
constexpr float kTapRadius = 0.35f;   // a finger's reach around the tapped point
constexpr float kStandingOn = 0.75f;  // the hero stands on a pick-up this close
constexpr int kSettleFrames = 3;      // what lies here is laid out once the hero stands

// Returns the first match, or -1. DropItem adds to that same entry, so dropping a key again in a
// scene raises its count instead of making a second entry.
int IndexOf(std::string_view item, const std::string& scene) {
    for (size_t i = 0; i < InventoryDrop::ground.size(); ++i)
        if (InventoryDrop::ground[i].item == item && InventoryDrop::ground[i].scene == scene)
            return static_cast<int>(i);
    return -1;
}

GameObject* FindHero() {
    return GameObject::FindWithTag("Player");
}

}  // namespace

// ---- the ground ----

std::string InventoryDrop::Here() {
    return instance ? instance->scene_ : std::string(core::kHubScene);
}

// Does not save, so a caller that needs the drop stored calls SaveStore() afterwards. Without a
// drop point the units are filed under the hub, because Here() falls back to it.
void InventoryDrop::DropItem(std::string_view item, int count) {
    if (count <= 0 || item.empty()) return;
    if (!instance)
        log::Warn("Ground: no drop point in this scene; " + std::to_string(count) + " of " +
                  std::string(item).substr(0, 64) + " wait in the hub");
    const std::string scene = Here();
    if (int i = IndexOf(item, scene); i >= 0)
        ground[i].count += count;
    else
        ground.push_back({std::string(item), count, scene});
    Inventory::Changed();
}

std::vector<size_t> InventoryDrop::IndexesHere() {
    std::vector<size_t> out;
    const std::string scene = Here();
    for (size_t i = 0; i < ground.size(); ++i)
        if (ground[i].scene == scene) out.push_back(i);
    return out;
}

int InventoryDrop::CountHere(std::string_view item) {
    int i = IndexOf(item, Here());
    return i < 0 ? 0 : ground[i].count;
}

bool InventoryDrop::Take(std::string_view item, int count) {
    int i = IndexOf(item, Here());
    // All or nothing: asking for 3 when 2 lie here changes nothing and returns false.
    if (i < 0 || count <= 0 || ground[i].count < count) return false;
    ground[i].count -= count;
    if (ground[i].count == 0) ground.erase(ground.begin() + i);
    Inventory::Changed();
    return true;
}

bool InventoryDrop::PickUp(size_t index) {
    if (index >= ground.size() || ground[index].scene != Here()) return false;
    // A copy, because TryAdd runs the change hooks and Take may erase this entry, either of which
    // could leave a reference dangling.
    const Unit u = ground[index];
    // One unit at a time, so a stack that takes some of them takes what it can.
    int placed = 0;
    while (placed < u.count && Inventory::TryAdd(u.item, 1)) ++placed;
    // The ground is lowered by what the bag accepted. With 5 units and room for 3, 3 are taken, 2
    // stay, the alert is shown and the result is false.
    if (placed > 0) Take(u.item, placed);
    if (placed < u.count) Inventory::Alert(Inventory::kBagFullAlert);
    Inventory::Changed();
    if (placed > 0) Inventory::SaveStore();
    return placed == u.count;
}

bool InventoryDrop::PickUpHere(std::string_view item) {
    int i = IndexOf(item, Here());
    return i >= 0 && PickUp(static_cast<size_t>(i));
}

// ---- the drop point ----

void InventoryDrop::Awake() {
    // The scene's name is remembered here, so Here() keeps giving this scene for as long as this
    // drop point is the instance.
    scene_ = SceneManager::GetActiveSceneName();
    instance = Ref<InventoryDrop>(this);
}

void InventoryDrop::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void InventoryDrop::Update() {
    // The target is looked up again while there is none, so it may appear later than the drop
    // point. Only x and y are copied from it, which leaves the depth alone.
    if (!follow && !followTag.empty()) follow = Ref<GameObject>(GameObject::FindWithTag(followTag));
    if (follow) {
        const Vec3 p = follow->transform().localPosition;
        transform().localPosition.x = p.x;
        transform().localPosition.y = p.y;
    }
    // Frames are counted only while world is set, and work starts on the third. Waiting matters
    // because GroundPickup::Start measures the distance to the hero to decide whether it is armed.
    if (!world || ++frames_ < kSettleFrames) return;
    SyncPickups();
    TapPickups();
}

void InventoryDrop::SyncPickups() {
    // Pick-ups whose units were picked up (here or through the tray) go.
    for (Pickup& p : pickups_)
        if (p.object && CountHere(p.item) <= 0) Destroy(p.object.get());
    // Uses the same test as the loop above, so an entry leaves the list together with its object.
    // An entry whose object has gone by other means is dropped too, and is laid out again below if
    // units remain.
    std::erase_if(pickups_, [](const Pickup& p) { return !p.object || CountHere(p.item) <= 0; });
    for (size_t i : IndexesHere()) {
        const Unit& u = ground[i];
        // One object stands for a key, however many units there are; dropping more of it adds no
        // second object.
        if (std::any_of(pickups_.begin(), pickups_.end(),
                        [&](const Pickup& p) { return p.item == u.item; }))
            continue;
        auto t = Inventory::TemplateOf(u.item);
        // Without a template there is nothing to draw; the units stay in the ground list.
        if (!t) continue;
        GameObject* g = Resources::HasTemplate("Prefab/" + t->name)
                            ? Resources::Instantiate("Prefab/" + t->name)
                            : GameObject::Create(t->name);
        g->name = "Pickup " + u.item;
        // The prefab is found by the template's name, and one template can serve several keys, so
        // the exact key is written over whatever the prefab holds.
        if (auto* c = g->GetComponent<InventoryComponent>()) c->item = u.item;
        auto* r = g->GetComponent<SpriteRenderer>();
        if (!r) r = g->AddComponent<SpriteRenderer>();
        r->sprite = t->icon;
        r->sortingOrder = 5;
        // On a ring around the point, each new one further round (a golden angle apart).
        const float a = 2.39996f * static_cast<float>(placed_++);
        const Vec3 at = transform().localPosition;
        // The first pick-up has angle 0 and lies at x + spread. The second lies about 0.74 of
        // spread to the left and 0.54 up, the factor 0.8 flattening the ring.
        const Vec2 spot{at.x + spread * std::cos(a), at.y + spread * 0.8f * std::sin(a)};
        g->transform().localPosition = {spot.x, spot.y, kPickupDepth};
        Vec2 size = t->icon ? t->icon->worldSize() : Vec2{1, 1};
        // Scales the longer side to 0.8: a 2 by 1 sprite gets k = 0.4 and shows as 0.8 by 0.4. The
        // 0.01 prevents a division by zero.
        float k = kPickupSize / std::max({size.x, size.y, 0.01f});
        g->transform().localScale = {k, k};
        g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = size, .isTrigger = true});
        // A glow in the rarity's colour under it, so loot on the floor catches the eye.
        if (auto light = Resources::Load<Sprite>("Items/LootGlow")) {
            GameObject* l = GameObject::Create("Glow", &g->transform());
            l->transform().localPosition = {0, 0, 0.04f};
            // Makes the glow 1.6 times as wide as the item's longer side. For a side of 1 and a
            // glow sprite 2 wide, the scale is 0.8.
            const float side =
                std::max(size.x, size.y) * 1.6f / std::max(light->worldSize().x, 0.01f);
            l->transform().localScale = {side, side};
            auto* lr = l->AddComponent<SpriteRenderer>();
            lr->sprite = light;
            Color c = panel::RarityColor(panel::RarityIndexOf(u.item));
            lr->color = {c.r, c.g, c.b, 1};
        }
        if (auto shadow = Resources::Load<Sprite>("Objects/Shadow")) {
            GameObject* s = GameObject::Create("Shadow", &g->transform());
            s->transform().localPosition = {0, -size.y * 0.5f, 0.05f};
            s->transform().localScale = {size.x / 1.2f, 1};
            s->AddComponent<SpriteRenderer>()->sprite = shadow;
        }
        auto* pick = g->AddComponent<GroundPickup>();
        pick->item = u.item;
        // The bobbing sets y from this value each frame, so it must match the spot chosen above.
        pick->baseY = spot.y;
        pickups_.push_back({u.item, Ref<GameObject>(g)});
    }
}

void InventoryDrop::TapPickups() {
    Camera* cam = Camera::main();
    if (!cam || pickups_.empty()) return;
    for (const Touch& t : Input::touches()) {
        // Only the frame in which a touch begins counts, so a held finger does not pick up
        // repeatedly, and a touch on the interface does not reach the floor.
        if (t.phase != TouchPhase::Began || EventSystem::IsTouchOverUI(t)) continue;
        const Vec3 w = cam->ScreenToWorldPoint({t.position.x, t.position.y, 10});
        for (Collider2D* c : Physics2D::OverlapCircleAll({w.x, w.y}, kTapRadius)) {
            auto* pick = c ? c->gameObject()->GetComponent<GroundPickup>() : nullptr;
            if (pick) {
                PickUpHere(pick->item);
                // Stops after the first pick-up hit, so one call picks up one key at most.
                return;
            }
        }
    }
}

// ---- a pick-up on the floor ----

void GroundPickup::Start() {
    GameObject* hero = FindHero();
    if (!hero) {
        armed = true;
        return;
    }
    const Vec3 h = hero->transform().localPosition;
    const Vec3 p = transform().localPosition;
    // A pick-up that appears under the hero starts unarmed; otherwise something just dropped would
    // go straight back into the bag. At offsets of 0.6 and 0.4 the distance is about 0.72, so it
    // waits until the hero has stepped off.
    armed = std::hypot(h.x - p.x, h.y - p.y) > kStandingOn;
}

void GroundPickup::Update() {
    t_ += Time::deltaTime();
    // Computed from baseY rather than added to the current y, so the movement of 0.06 up and down
    // cannot drift.
    transform().localPosition.y = baseY + 0.06f * std::sin(t_ * 3.2f);
}

void GroundPickup::OnTriggerEnter2D(Collider2D* other) {
    if (!armed || !other || other->gameObject()->tag != "Player") return;
    // If the bag takes only some of the units, the object stays, and the hero has to leave and
    // come back, or the player tap it, to try again.
    InventoryDrop::PickUpHere(item);
}

void GroundPickup::OnTriggerExit2D(Collider2D* other) {
    if (other && other->gameObject()->tag == "Player") armed = true;
}

}  // namespace items
