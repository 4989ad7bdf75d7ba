/*
 * Tells the physics world when a collider appears, changes or goes, and answers questions about
 * its placed shape. Enabling enlists the collider with PhysicsWorld, disabling takes it out, and
 * setters just queue it; the fixture is built later, when the world syncs. A world reset frees the
 * Box2D objects but leaves fixture_ set, so readers here first compare worldGeneration_ with the
 * current generation.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

uint64_t NextColliderId() {
    // Counts up from 1, so ids follow creation order; the world keys and sorts trigger pairs by
    // them.
    static uint64_t next = 1;
    return next++;
}

}  // namespace

Collider2D::Collider2D(Vec2 offset, bool isTrigger)
    : offset_(offset), isTrigger_(isTrigger), id_(NextColliderId()) {}

// A copy takes the settings but gets a new id and leaves fixture, registry index and body link at
// their defaults, so two colliders do not share one fixture.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), offset_(o.offset_), isTrigger_(o.isTrigger_), id_(NextColliderId()) {}

Collider2D::~Collider2D() {
    // Still listed here means no disable came first. No Exit calls are made, because the derived
    // part of the object is already gone.
    if (registryIndex_ != SIZE_MAX && worldGeneration_ == PhysicsWorld::Generation())
        if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->RemoveCollider(this, false);
}

void Collider2D::Awake() {
    // A recycled object is a new object: it sorts (contacts, queries) as one made now.
    if (awoken_) id_ = NextColliderId();
    awoken_ = true;
}

void Collider2D::OnEnable() {
    PhysicsWorld::instance().AddCollider(this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->RemoveCollider(this, true);
}

void Collider2D::ShapeChanged() {
    if (registryIndex_ == SIZE_MAX || pending_ || worldGeneration_ != PhysicsWorld::Generation())
        return;
    if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->MarkPending(this);
}

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (fixture_ && worldGeneration_ == PhysicsWorld::Generation()) return attached_.get();
    // Not in the world yet: the body it will join.
    for (const Transform* t = &gameObject()->transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    const PhysicsWorld* w = PhysicsWorld::IfExists();
    return w && other && w->IsTouching(id_, other->id_);
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!isActiveAndEnabled()) return false;
    // Gives a collider enabled or edited since the last step its fixture before the test.
    if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->SyncForQuery();
    return fixture_ && worldGeneration_ == PhysicsWorld::Generation() &&
           fixture_->TestPoint({p.x, p.y});
}

Rect Collider2D::bounds() const {
    if (!isActiveAndEnabled()) return {};
    if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->SyncForQuery();
    if (!fixture_ || worldGeneration_ != PhysicsWorld::Generation()) return {};
    b2AABB box;
    const b2Shape* shape = fixture_->GetShape();
    shape->ComputeAABB(&box, fixture_->GetBody()->GetTransform(), 0);
    // Polygons carry a thin collision skin; report the shape as drawn.
    if (shape->GetType() == b2Shape::e_polygon) {
        // With skin r, a unit box at the origin reports -0.5 - r to 0.5 + r; taking r off each
        // side gives -0.5 to 0.5.
        box.lowerBound += b2Vec2(shape->m_radius, shape->m_radius);
        box.upperBound -= b2Vec2(shape->m_radius, shape->m_radius);
    }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

ColliderShape2D BoxCollider2D::shape() const {
    return {ColliderShape2D::Kind::Box, size_, 0, offset()};
}

void CircleCollider2D::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape2D CircleCollider2D::shape() const {
    return {ColliderShape2D::Kind::Circle, {}, radius_, offset()};
}

}  // namespace platform
