/*
 * Keeps a body's settings and speeds on the component and passes them to the Box2D body while
 * there is one. Changes to type, rotation, mass or damping only raise dirty_ and wait for a
 * physics step, whereas velocity changes reach a live body at once. Getters prefer the live body
 * and fall back on the stored speeds or the Transform.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {
// Box2D turns in radians: 90 degrees per second goes in as about 1.571, and the getter divides it
// back.
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
}

Rigidbody2D::~Rigidbody2D() {
    // Normally OnDisable has left the world already; a teardown frees without calls.
    if (registryIndex_ != SIZE_MAX && worldGeneration_ == PhysicsWorld::Generation())
        if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::instance().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->RemoveBody(this);
}

// body_ may be dereferenced only while the generations match, because a discarded world leaves the
// pointer dangling.
static bool Live(const b2Body* body, unsigned generation) {
    return body && generation == PhysicsWorld::Generation();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (def_.bodyType == type) return;
    def_.bodyType = type;
    // The velocity setters ignore static bodies, so speeds left here would come back with a later
    // change to dynamic.
    if (type == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    dirty_ = true;
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    def_.fixedRotation = fixed;
    dirty_ = true;
}

void Rigidbody2D::SetMass(float kg) {
    // A zero, negative or NaN mass keeps the old value.
    if (kg > 0) def_.mass = kg;
    dirty_ = true;
}

void Rigidbody2D::SetLinearDamping(float perSecond) {
    def_.linearDamping = perSecond > 0 ? perSecond : 0;
    dirty_ = true;
}

Vec2 Rigidbody2D::velocity() const {
    if (Live(body_, worldGeneration_))
        return {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (def_.bodyType == RigidbodyType2D::Static) return;
    velocity_ = v;
    if (Live(body_, worldGeneration_)) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    if (Live(body_, worldGeneration_)) return body_->GetAngularVelocity() / kRadiansPerDegree;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (def_.bodyType == RigidbodyType2D::Static) return;
    angularVelocity_ = degreesPerSecond;
    if (Live(body_, worldGeneration_))
        body_->SetAngularVelocity(degreesPerSecond * kRadiansPerDegree);
}

Vec2 Rigidbody2D::position() const {
    if (Live(body_, worldGeneration_)) return {body_->GetPosition().x, body_->GetPosition().y};
    return gameObject() ? transform().position().xy() : Vec2{};
}

void Rigidbody2D::MovePosition(Vec2 target) {
    // Only records the target; another call before the step replaces it.
    hasMoveTarget_ = true;
    moveTarget_ = target;
}

}  // namespace platform
