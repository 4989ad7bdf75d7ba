#pragma once
// Internal to platform/physics: the Box2D world, the registries of enabled bodies and
// colliders, and the trigger pairs. Game code uses Rigidbody2D, Collider2D and Physics2D.

#include <box2d/box2d.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Recycling.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

class PhysicsWorld {
  public:
    using PairKey = std::pair<uint64_t, uint64_t>;  // collider ids, smaller first

    // The world, created on first use (which also registers the FixedStep hook).
    static PhysicsWorld& instance();
    static PhysicsWorld* IfExists();
    // Changes whenever the world is thrown away; pointers into an older world are stale.
    static unsigned Generation();
    static void Reset();

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    // deliverExits: Exit calls for the pairs it was in (disable, destroy); false on teardown.
    void RemoveCollider(Collider2D* c, bool deliverExits);

    // Transforms → world before a step of `seconds`, which also prepares the sweeps of
    // dynamic bodies.
    void Sync(float seconds);
    // Before a query: new and edited colliders, and the poses of static and kinematic
    // bodies. Plain static shapes that moved are picked up by the next step.
    void SyncForQuery();
    // A registered collider's shape or settings changed.
    void MarkPending(Collider2D* c);
    void Step(float seconds);

    bool IsTouching(uint64_t a, uint64_t b) const;
    std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                      const PhysicsFilter2D& filter, bool firstOnly);
    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius,
                                           const PhysicsFilter2D& filter);
    // The first of OverlapCircle's list (the smallest id), without making the list.
    Collider2D* OverlapCircleFirst(Vec2 center, float radius, const PhysicsFilter2D& filter);
    int BodyCount() const { return world_.GetBodyCount(); }

    int velocityIterations = 8;
    int positionIterations = 8;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  private:
    struct Listener : b2ContactListener {
        PhysicsWorld* owner = nullptr;
        void BeginContact(b2Contact* contact) override;
        void EndContact(b2Contact* contact) override;
    };
    struct Pair {
        Ref<Collider2D> a, b;  // a has the smaller id
        bool enteredA = false, enteredB = false;
    };
    enum class Call { Enter, Stay, Exit };
    struct Sweep {
        Rigidbody2D* rb;
        b2Vec2 savedVelocity;
    };

    static PairKey KeyOf(const Collider2D* x, const Collider2D* y);
    template <class T>
    static void RegistryAdd(std::vector<T*>& reg, T* item);
    template <class T>
    static bool RegistryRemove(std::vector<T*>& reg, T* item);
    static bool Accepts(const Collider2D* c, const PhysicsFilter2D& filter);
    template <class F>
    void QueryCircle(Vec2 center, float radius, const PhysicsFilter2D& filter, F&& found);

    Rigidbody2D* BodyFor(const Collider2D* c) const;
    void EnsureBody(Rigidbody2D* rb);
    void DestroyFixture(Collider2D* c);
    void SyncCollider(Collider2D* c);
    static void StampPose(Collider2D* c);
    static bool PoseStampHolds(const Collider2D& c, const Transform* t);
    void SyncBodyPose(Rigidbody2D* rb, float seconds);
    void ApplyMass(Rigidbody2D* rb);
    void WriteBack(Rigidbody2D* rb, b2Vec2 before);
    void CollectKinematicPairs(std::vector<PairKey>& out);
    void DeliverContacts();
    void Deliver(const Pair& pair, bool toA, Call call);
    // Calls the enabled components of one object; false once the pair has ended.
    bool CallComponents(GameObject* go, const Ref<Collider2D>& other, const PairKey& key,
                        Call call);

    Listener listener_;
    b2World world_;
    // Colliders without a Rigidbody2D share this static body, their shapes placed in world
    // coordinates: Box2D walks every body each step, so one body for all wall tiles.
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> pending_;       // registered colliders not yet synced since a change
    std::vector<Collider2D*> pendingSpare_;  // the list a query syncs from, kept for its room
    // Spell objects and shots come and go all through a fight: these nodes are recycled.
    template <class K, class V>
    using RecycledMap =
        std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, Recycling<std::pair<const K, V>>>;
    RecycledMap<uint64_t, Collider2D*> byId_;
    RecycledMap<const GameObject*, Rigidbody2D*> bodyOf_;  // enabled bodies by object
    // A quick "certainly no body here" test before the map: most colliders are wall tiles.
    std::bitset<4096> maybeBody_;
    void RebuildBodyFilter();
    // Trigger pairs Box2D reports touching, and the pairs whose Enter has been
    // delivered or is due. Pairs begin and end all through a fight: their nodes
    // are recycled.
    std::set<PairKey, std::less<PairKey>, Recycling<PairKey>> boxTouching_;
    std::map<PairKey, Pair, std::less<PairKey>, Recycling<std::pair<const PairKey, Pair>>> pairs_;
    uint64_t pairsEnded_ = 0;  // counts erasures from pairs_, to skip needless lookups
    std::vector<Sweep> sweeps_;
    // Scratch of one step, kept to avoid allocating every step.
    std::vector<PairKey> now_, exits_, enters_;
    std::vector<b2Vec2> before_;
    std::vector<Pair> ended_;  // the pairs a removed collider was in (nested removals: their own)
    bool removing_ = false;
    bool stepping_ = false;
    std::set<Rigidbody2D*, std::less<Rigidbody2D*>, Recycling<Rigidbody2D*>> massDirty_;
};

}  // namespace platform
