#pragma once
// A body in the 2D physics world (Box2D underneath). Units: 1 world unit = 1 metre =
// one dungeon cell; velocities in units per second; the world has no gravity.
//
//   auto* rb = hero->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType =
//   RigidbodyType2D::Dynamic}); hero->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius =
//   0.4f});
//
// Who owns the pose:
// - Static and kinematic bodies follow their Transform: move the object, the body follows
//   at the next physics step (a kinematic body with a velocity also moves by itself and
//   writes its pose back).
// - A dynamic body writes its pose back to the Transform after each step. Moving its
//   Transform (or MovePosition) by up to `teleportDistance` is swept through the step, so
//   walls block the move and the body slides along them; a longer move jumps, and the step
//   pushes the body out of whatever it landed in.
//
// Colliders on this object and on child objects without a body of their own belong to
// this body; their trigger calls also reach the components on this object.
// Calls: main thread; any time (changes reach the world at the next physics step).

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class b2Body;

namespace platform {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

struct Rigidbody2DDef {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // No turning from contacts; the top-down characters keep their facing.
    bool fixedRotation = true;
    // Kilograms. Only the ratio between bodies matters when they push each other. Usually 1.
    float mass = 1;
    // Per second; how fast velocity fades by itself. 0 keeps it (no drag).
    float linearDamping = 0;
    // World units. A position change of a dynamic body up to this long is swept (blocked by
    // walls); a longer one teleports. Usually 2 (Box2D's largest move per step).
    float teleportDistance = 2;
};

class Rigidbody2D : public Component {
  public:
    explicit Rigidbody2D(Rigidbody2DDef def = {}) : def_(def) {}
    Rigidbody2D(const Rigidbody2D& o)
        : Component(o),
          def_(o.def_),
          velocity_(o.velocity_),
          angularVelocity_(o.angularVelocity_) {}
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return def_.bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool fixedRotation() const { return def_.fixedRotation; }
    void SetFixedRotation(bool fixed);
    float mass() const { return def_.mass; }
    void SetMass(float kg);
    float linearDamping() const { return def_.linearDamping; }
    void SetLinearDamping(float perSecond);
    const Rigidbody2DDef& def() const { return def_; }

    // Units per second. Ignored by static bodies.
    Vec2 velocity() const;
    void SetVelocity(Vec2 unitsPerSecond);
    // Degrees per second (bodies without fixed rotation).
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Where the physics world has the body (the last step's result, or the Transform
    // before the body's first step). World units.
    Vec2 position() const;
    // Reach `target` during the next physics step, colliding on the way (dynamic and
    // kinematic bodies; a static body jumps).
    void MovePosition(Vec2 target);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    Rigidbody2DDef def_;
    Vec2 velocity_;              // kept while the body is not in the world
    float angularVelocity_ = 0;  // degrees per second, likewise
    b2Body* body_ = nullptr;
    unsigned worldGeneration_ = 0;  // the world body_ lives in
    bool hasMoveTarget_ = false;
    Vec2 moveTarget_;
    Vec2 lastWritten_;  // pose this body last gave its Transform
    float lastWrittenAngle_ = 0;
    bool dirty_ = true;  // settings changed: rebuild at the next step
    size_t registryIndex_ = SIZE_MAX;
};

}  // namespace platform
