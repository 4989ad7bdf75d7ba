#pragma once
// The 2D physics world: stepping and queries.
//
// The world steps itself once per fixed step of the engine (FixedStep frame hook, after
// every FixedUpdate): transforms → Box2D, one Box2D step of Time::fixedDeltaTime(),
// trigger calls, poses of moving bodies → transforms. The hook is registered when the
// first body or collider is enabled.
//
// Queries see the world as of the last step, with colliders enabled, disabled or edited
// since then brought in first, and static or kinematic bodies at their Transforms. A plain
// collider without a body that was moved by its Transform is seen at its new place from
// the next step on (SyncTransforms brings everything in at once, at the cost of a pass
// over every collider).

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // nullptr: no hit
    Vec2 point{};                    // world units
    Vec2 normal{};                   // unit surface normal at the point (zero when inside)
    float distance = 0;              // world units from the origin
    explicit operator bool() const { return collider != nullptr; }
};

struct PhysicsFilter2D {
    int layerMask = ~0;         // bit (1 << GameObject::layer) must be set
    std::string_view tag = {};  // only objects with this tag; empty: any
    bool hitTriggers = true;    // triggers count as hits
    // A ray that starts inside a collider hits it at distance 0.
    bool startInColliders = true;
    const Collider2D* ignore = nullptr;  // e.g. the caster's own collider
};

class Physics2D {
  public:
    // The first collider hit along the ray, the nearest first (ties: the smaller depth z,
    // nearer the viewer). A zero direction or distance asks which collider holds origin.
    // distance in world units; direction need not be unit length.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e9f,
                                const PhysicsFilter2D& filter = {});
    // Every collider hit, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = 1e9f,
                                                const PhysicsFilter2D& filter = {});
    static Collider2D* OverlapPoint(Vec2 point, const PhysicsFilter2D& filter = {});
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     const PhysicsFilter2D& filter = {});
    // The first collider of OverlapCircleAll's list, or nullptr; it makes no list (for
    // checks a frame).
    static Collider2D* OverlapCircle(Vec2 center, float radius, const PhysicsFilter2D& filter = {});

    // One step of `seconds` (the frame hook passes Time::fixedDeltaTime()). Benchmarks and
    // tools may call it directly; game code lets the engine do it.
    static void Simulate(float seconds);
    // Brings every collider and static/kinematic body to its Transform now.
    static void SyncTransforms();

    // Solver passes per step; more resolve deep overlaps faster. Defaults 8 and 8.
    static void SetIterations(int velocityIterations, int positionIterations);
    // Bodies and colliders in the world (for tests and tools).
    static int BodyCount();
};

}  // namespace platform
