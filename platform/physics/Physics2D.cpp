/*
 * Static entry points that forward to the one PhysicsWorld. Queries, BodyCount and SyncTransforms
 * use the world only if it exists and otherwise give an empty result, while Simulate and
 * SetIterations create it.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                const PhysicsFilter2D& filter) {
    PhysicsWorld* w = PhysicsWorld::IfExists();
    if (!w) return {};
    // The world sorts the hits before cutting the list to one, so the front is the nearest.
    auto hits = w->Raycast(origin, direction, distance, filter, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                const PhysicsFilter2D& filter) {
    PhysicsWorld* w = PhysicsWorld::IfExists();
    return w ? w->Raycast(origin, direction, distance, filter, false) : std::vector<RaycastHit2D>{};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, const PhysicsFilter2D& filter) {
    // Zero direction and distance skip the ray itself and leave the test for colliders holding the
    // point, so startInColliders must be on whatever the caller passed.
    PhysicsFilter2D f = filter;
    f.startInColliders = true;
    return Raycast(point, {}, 0, f).collider;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     const PhysicsFilter2D& filter) {
    PhysicsWorld* w = PhysicsWorld::IfExists();
    return w ? w->OverlapCircle(center, radius, filter) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, const PhysicsFilter2D& filter) {
    PhysicsWorld* w = PhysicsWorld::IfExists();
    return w ? w->OverlapCircleFirst(center, radius, filter) : nullptr;
}

void Physics2D::Simulate(float seconds) {
    PhysicsWorld::instance().Step(seconds);
}

void Physics2D::SyncTransforms() {
    // Zero seconds places colliders but leaves dynamic bodies and waiting kinematic move targets
    // for the next step.
    if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->Sync(0);
}

void Physics2D::SetIterations(int velocityIterations, int positionIterations) {
    PhysicsWorld& w = PhysicsWorld::instance();
    // Zero or negative counts become 1.
    w.velocityIterations = std::max(1, velocityIterations);
    w.positionIterations = std::max(1, positionIterations);
}

int Physics2D::BodyCount() {
    PhysicsWorld* w = PhysicsWorld::IfExists();
    return w ? w->BodyCount() : 0;
}

}  // namespace platform
