#pragma once
// Collision and trigger shapes. A collider belongs to the nearest enabled Rigidbody2D on its
// object or a parent; without one it is a static shape at its object's pose.
//
// Trigger calls (Component::OnTriggerEnter2D / Stay2D / Exit2D) are made for every pair of
// touching colliders of which at least one is a trigger and at least one belongs to a
// dynamic or kinematic body (two static shapes never meet):
// - they go to both sides: the enabled components on each collider's object, and on the
//   object of its body when that is a parent; `other` is the collider of the other side;
// - Enter in the physics step the pair starts touching; Stay in that step (after Enter) and
//   every later step while touching, once per step; Exit in the first step they no longer
//   touch;
// - disabling or destroying a collider (or its object) while touching calls Exit at once,
//   on both sides, while both colliders are still alive;
// - calls are made after Box2D's step, never from inside it, in a stable order.
// Filter by tag in the handler: `if (!other->CompareTag("Enemy")) return;`.
//
// Units: world units, before the object's scale (size, radius and offset are scaled with
// the object like a child would be). Calls: main thread; changes (size, offset, trigger,
// enabled) reach the world at the next physics step or query.

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

class b2Fixture;

namespace platform {

class PhysicsWorld;
class Rigidbody2D;

// The shape in the frame of its object, before scale.
struct ColliderShape2D {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 size{1, 1};   // box: full width and height
    float radius = 0;  // circle
    Vec2 offset{};
};

class Collider2D : public Component {
  public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // The body this collider belongs to; nullptr for a static shape without one (or before
    // its first step).
    Rigidbody2D* attachedRigidbody() const;
    // Whether a trigger pair with `other` is touching (as delivered by the calls above).
    bool IsTouching(const Collider2D* other) const;
    // Whether the world point lies inside the shape (as the world has it).
    bool OverlapPoint(Vec2 worldPoint) const;
    // Axis-aligned bounds in world units (as the world has it); empty when not in the world.
    Rect bounds() const;

    bool CompareTag(std::string_view tag) const { return gameObject()->CompareTag(tag); }
    // Stable for the process: a collider created later has a larger id.
    uint64_t id() const { return id_; }

    virtual ColliderShape2D shape() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider2D(Vec2 offset, bool isTrigger);
    Collider2D(const Collider2D& o);
    // The shape changed: queries see it at once.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    Vec2 offset_;
    bool isTrigger_ = false;
    uint64_t id_;
    bool awoken_ = false;  // a second Awake is a recycled object's new life: a new id
    b2Fixture* fixture_ = nullptr;
    bool onGround_ = false;  // without a Rigidbody2D: on the world's shared static body
    Ref<Rigidbody2D> attached_;
    unsigned worldGeneration_ = 0;
    bool dirty_ = true;
    // What the fixture was built from (in its body's frame), to notice moves and edits.
    struct Built {
        Vec2 center, halfSize;
        float radius = 0, angle = 0;
        bool trigger = false;
        bool operator==(const Built&) const = default;
    } built_;
    size_t registryIndex_ = SIZE_MAX;
    bool pending_ = false;
    // A static shape's world pose follows from the local poses of its object and
    // every parent: while they hold the values noted when the shape was last
    // placed, a physics step need not place it again. Not noted (depth 0) for a
    // shape on a body or nested deeper than kStampDepth.
    struct PoseStamp {
        Vec3 position;
        float rotation = 0;
        Vec2 scale;
    };
    static constexpr int kStampDepth = 4;
    PoseStamp stamp_[kStampDepth];
    int stampDepth_ = 0;
};

struct BoxCollider2DDef {
    Vec2 size{1, 1};  // world units: full width and height
    Vec2 offset{};    // centre relative to the object
    bool isTrigger = false;
};

class BoxCollider2D : public Collider2D {
  public:
    explicit BoxCollider2D(BoxCollider2DDef def = {})
        : Collider2D(def.offset, def.isTrigger), size_(def.size) {}
    BoxCollider2D(const BoxCollider2D&) = default;

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    ColliderShape2D shape() const override;

  private:
    Vec2 size_;
};

struct CircleCollider2DDef {
    float radius = 0.5f;  // world units
    Vec2 offset{};
    bool isTrigger = false;
};

class CircleCollider2D : public Collider2D {
  public:
    explicit CircleCollider2D(CircleCollider2DDef def = {})
        : Collider2D(def.offset, def.isTrigger), radius_(def.radius) {}
    CircleCollider2D(const CircleCollider2D&) = default;

    float radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape2D shape() const override;

  private:
    float radius_;
};

}  // namespace platform
