#pragma once
// Where units go that the bag cannot take (a full stack, no free cell) or that
// the player drops out of it: the ground at the drop point of the scene.
//
// Every scene that grants items has one drop point (an InventoryDrop on an
// object): the battle's follows the hero and lays world pick-ups on the floor
// around him (walking over one, or tapping it, picks it up); the hub, which
// has no world, keeps its ground in the bag panel's tray. The tray of the bag
// shows the ground of the scene it is in, and a unit dragged from it into the
// grid is picked up there.
//
// The ground is kept per scene with the bag's stored record, so a unit lies
// where it was dropped until the player picks it up in that scene, also after
// a restart: a full bag never loses a reward. A scene without a drop point
// (a tool, a test) drops into the hub's ground, with a warning.
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace items {

class InventoryDrop : public platform::Component {
  public:
    struct Unit {
        std::string item;
        int count = 0;
        std::string scene;  // the scene whose drop point it lies at
    };
    // Every scene's units, oldest first; one entry per key and scene.
    static std::vector<Unit> ground;
    // The drop point of the active scene; null when it has none.
    static platform::Ref<InventoryDrop> instance;

    // Puts count units of the key on this scene's ground; nothing for count <= 0
    // or an empty key.
    static void DropItem(std::string_view item, int count);
    // The scene whose ground is in reach: the drop point's, the hub's without one.
    static std::string Here();
    // Indexes into ground of the units lying here, oldest first.
    static std::vector<size_t> IndexesHere();
    static int CountHere(std::string_view item);
    // Takes units of the key off the ground here; false when fewer lie here.
    static bool Take(std::string_view item, int count);
    // Puts as many units of the entry into the bag as it takes; false (and an
    // alert) when some stay on the ground. Only entries lying here are picked up.
    static bool PickUp(size_t index);
    static bool PickUpHere(std::string_view item);

    // ---- the drop point ----
    // World pick-ups around it (the battle); off: the tray only (the hub).
    bool world = true;
    // The drop point moves with this object (the hero) when set, or with the
    // object of this tag once it appears.
    platform::Ref<platform::GameObject> follow;
    std::string followTag;
    // Pick-ups lie on a ring this far around the point, world units.
    float spread = 0.9f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    const std::string& scene() const { return scene_; }

  private:
    std::string scene_;
    struct Pickup {
        std::string item;
        platform::Ref<platform::GameObject> object;
    };
    std::vector<Pickup> pickups_;
    int placed_ = 0;  // pick-ups laid so far: the next one's place on the ring
    int frames_ = 0;  // updates run: the scene places the hero in its first frames

    void SyncPickups();
    void TapPickups();
};

// The world pick-up of one entry on the floor: it bobs, and the hero picks it
// up by walking onto it (once he has stepped off the spot where it fell).
class GroundPickup : public platform::Component {
  public:
    GroundPickup() = default;
    GroundPickup(const GroundPickup&) = default;
    std::string item;
    bool armed = false;  // the hero is not standing on it
    float baseY = 0;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;
    void OnTriggerExit2D(platform::Collider2D* other) override;

  private:
    float t_ = 0;
};

}  // namespace items
