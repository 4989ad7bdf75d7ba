/*
 * Keeps Box2D bodies and fixtures in line with components and Transforms, runs the simulation and
 * turns contacts into trigger calls. Step is the main path: Sync builds bodies and fixtures and
 * feeds in moves, Box2D steps, WriteBack copies poses to Transforms, and DeliverContacts compares
 * what touches now with pairs_. Queries run the cheaper SyncForQuery first. Pairs are keyed by
 * collider id, not by fixture, so a rebuilt shape keeps its pairs. Components can outlive a world,
 * so they store the generation they were enlisted under, which tells live Box2D pointers from
 * stale ones.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
// Transforms go through float matrix sums; smaller differences are noise, not moves.
constexpr float kMoveEpsilon = 1e-5f;
constexpr float kAngleEpsilon = 1e-3f;     // degrees
// Differences up to this size do not rebuild a fixture.
constexpr float kGeometryEpsilon = 1e-4f;  // world units
// Box2D cannot build shapes thinner than its slop.
constexpr float kMinExtent = 0.005f;
// Beyond this a ray loses float precision; dungeons are a few hundred units across.
constexpr float kMaxRayLength = 1e6f;

struct Globals {
    std::unique_ptr<PhysicsWorld> world;
    // Starts above the 0 in a new collider's worldGeneration_, so one that was not enlisted does
    // not match the current world.
    unsigned generation = 1;
    bool hooked = false;
};

// Never destroyed: at exit the engine may free components after this file's statics
// would be gone, and their destructors still ask for the world.
Globals& G() {
    static Globals& g = *new Globals;
    return g;
}

const ClassState::Registrar kReset("platform::Physics2D", [] { PhysicsWorld::Reset(); });

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
// Counterclockwise: (1, 0) by 90 degrees gives (0, 1). Zero returns the input exactly, so
// unrotated objects pick up no rounding.
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Compares per axis. A NaN gives false, which callers take as moved or changed.
bool Near(Vec2 a, Vec2 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}
// The pointer is the one SyncCollider stored when it created the fixture.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace

// ---------------- lifetime ----------------

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, 0)) {
    listener_.owner = this;
    world_.SetContactListener(&listener_);
    // Contacts of sleeping bodies are not updated; a trigger moved onto a resting body
    // must still see it.
    world_.SetAllowSleeping(false);
    // One static body at the origin carries the colliders that have no Rigidbody2D, so their
    // fixture coordinates are world coordinates. Its user data stays null, which tells
    // DestroyFixture that there is no mass to refresh.
    b2BodyDef ground;
    ground.type = b2_staticBody;
    ground_ = world_.CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    // Detached first, so no contact callback reaches the pair sets while members are torn down.
    world_.SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::instance() {
    auto& g = G();
    if (!g.world) {
        g.world = std::make_unique<PhysicsWorld>();
        if (!g.hooked) {
            // Hooks belong to the process; the world behind it may be replaced by a reset.
            g.hooked = true;
            // Looks the world up on each run instead of capturing it, so after a Reset it does
            // nothing until a new world exists.
            Engine::AddFrameHook(FramePhase::FixedStep, [] {
                if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->Step(Time::fixedDeltaTime());
            });
        }
    }
    return *g.world;
}

PhysicsWorld* PhysicsWorld::IfExists() {
    return G().world.get();
}

unsigned PhysicsWorld::Generation() {
    return G().generation;
}

// Components are not told. They keep their old body and fixture pointers, and the raised
// generation marks those as dead.
void PhysicsWorld::Reset() {
    auto& g = G();
    g.world.reset();
    g.generation++;
}

// ---------------- registries ----------------

template <class T>
void PhysicsWorld::RegistryAdd(std::vector<T*>& reg, T* item) {
    // The item remembers its own place, so removal needs no search.
    item->registryIndex_ = reg.size();
    reg.push_back(item);
}

template <class T>
bool PhysicsWorld::RegistryRemove(std::vector<T*>& reg, T* item) {
    // Swap and pop: removing B from [A, B, C] moves C into slot 1 and sets its index to 1, so list
    // order is not kept. An unlisted item has SIZE_MAX, and an index from an earlier world fails
    // the reg[i] comparison; both return false.
    size_t i = item->registryIndex_;
    item->registryIndex_ = SIZE_MAX;
    if (i >= reg.size() || reg[i] != item) return false;
    // The last one takes the place; when that is the item itself, it stays unlisted.
    reg[i] = reg.back();
    reg.pop_back();
    if (i < reg.size()) reg[i]->registryIndex_ = i;
    return true;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    // An index left from an earlier world does not count as listed, so the body is enlisted anew.
    if (rb->registryIndex_ != SIZE_MAX && rb->worldGeneration_ == Generation()) return;
    RegistryAdd(bodies_, rb);
    // emplace keeps the first body on an object; a second one is listed but BodyFor does not find
    // it.
    bodyOf_.emplace(rb->gameObject(), rb);
    RebuildBodyFilter();
    rb->worldGeneration_ = Generation();
    // Cleared, not destroyed: a pointer still held here belongs to an earlier world and went with
    // it. EnsureBody makes the new one.
    rb->body_ = nullptr;
    rb->dirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    if (RegistryRemove(bodies_, rb)) {
        auto it = bodyOf_.find(rb->gameObject());
        if (it != bodyOf_.end() && it->second == rb) {
            // maybeBody_ is not rebuilt here. A leftover bit costs a lookup in bodyOf_ but gives
            // no wrong answer.
            bodyOf_.erase(it);
            // A second body on the same object (unusual) takes over.
            for (Rigidbody2D* other : bodies_)
                if (other->gameObject() == rb->gameObject())
                    bodyOf_.emplace(other->gameObject(), other);
        }
    }
    if (rb->body_ && rb->worldGeneration_ == Generation()) {
        // Saved so that a body enabled again starts with the velocity it had. Box2D turns in
        // radians, the component in degrees.
        rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
        rb->angularVelocity_ = rb->body_->GetAngularVelocity() / kDegToRad;
        // Its colliders lose their fixtures with it; they find a new body at the next step.
        for (Collider2D* c : colliders_) {
            if (c->fixture_ && c->fixture_->GetBody() == rb->body_) {
                // Cleared before DestroyBody frees the fixtures. The trigger pairs stay in pairs_,
                // and the next step ends those that no longer touch.
                c->fixture_ = nullptr;
                c->attached_.reset();
                c->dirty_ = true;
                MarkPending(c);
            }
        }
        world_.DestroyBody(rb->body_);
    }
    rb->body_ = nullptr;
    // massDirty_ and sweeps_ name bodies that later code would follow, so a removed body must
    // leave both.
    massDirty_.erase(rb);
    sweeps_.erase(
        std::remove_if(sweeps_.begin(), sweeps_.end(), [&](const Sweep& s) { return s.rb == rb; }),
        sweeps_.end());
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    if (c->registryIndex_ != SIZE_MAX && c->worldGeneration_ == Generation()) return;
    RegistryAdd(colliders_, c);
    // DeliverContacts uses this map to turn the ids in a pair key back into colliders.
    byId_[c->id_] = c;
    c->worldGeneration_ = Generation();
    c->fixture_ = nullptr;
    c->onGround_ = false;
    c->dirty_ = true;
    // A flag left from an earlier world would make MarkPending skip the collider, so it is cleared
    // first.
    c->pending_ = false;
    MarkPending(c);
}

void PhysicsWorld::MarkPending(Collider2D* c) {
    // The flag keeps the queue free of duplicates.
    if (c->pending_) return;
    c->pending_ = true;
    pending_.push_back(c);
}

// Takes the collider out of every list first and calls handlers last, so a handler that queries,
// disables or destroys something meets a consistent world. Without deliverExits, as from the
// destructor, the pairs end silently.
void PhysicsWorld::RemoveCollider(Collider2D* c, bool deliverExits) {
    RegistryRemove(colliders_, c);
    if (c->pending_) {
        // A pointer left in the queue would be followed by the next query.
        pending_.erase(std::remove(pending_.begin(), pending_.end(), c), pending_.end());
        c->pending_ = false;
    }
    byId_.erase(c->id_);
    // An exit below may disable another collider: that removal takes a list of its own.
    std::vector<Pair> nested;
    const bool outer = !removing_;
    std::vector<Pair>& ended = outer ? ended_ : nested;
    ended.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == c->id_ || it->first.second == c->id_) {
            // Moved out of pairs_ before any handler runs: IsTouching already says no during Exit,
            // and a nested removal cannot end the same pair twice.
            ended.push_back(std::move(it->second));
            it = pairs_.erase(it);
            // Tells a CallComponents walk in progress to check whether its own pair still exists.
            pairsEnded_++;
        } else {
            ++it;
        }
    }
    // The exits still go to the body's object, which heard the enters through it.
    Ref<Rigidbody2D> body = c->attached_;
    DestroyFixture(c);
    // Afterwards no key in boxTouching_ names this collider, which DeliverContacts relies on when
    // it looks ids up in byId_.
    for (auto it = boxTouching_.begin(); it != boxTouching_.end();) {
        if (it->first == c->id_ || it->second == c->id_) {
            it = boxTouching_.erase(it);
        } else {
            ++it;
        }
    }
    if (!deliverExits || ended.empty()) {
        ended.clear();
        return;
    }
    // DestroyFixture cleared the link, but Deliver reads it to find the body's object, so it is
    // put back for the calls.
    c->attached_ = body;
    Ref<Collider2D> alive(c);
    removing_ = true;
    // Both colliders are still alive here (this runs in OnDisable).
    for (const Pair& p : ended) {
        // A side that got no Enter gets no Exit.
        if (p.enteredA) Deliver(p, true, Call::Exit);
        if (p.enteredB) Deliver(p, false, Call::Exit);
    }
    if (outer) removing_ = false;
    ended.clear();
    // A handler may have destroyed the collider, or enabled it again and given it a new fixture
    // with a link of its own; otherwise the borrowed link is dropped.
    if (alive && !c->fixture_) c->attached_.reset();
}

// ---------------- sync ----------------

static size_t FilterBit(const GameObject* go) {
    // Drops the low 4 address bits, which alignment tends to make equal, and keeps the next 12:
    // 0x12340 becomes 0x234, or 564. Different objects may share a bit.
    return (reinterpret_cast<uintptr_t>(go) >> 4) & 4095;
}

void PhysicsWorld::RebuildBodyFilter() {
    // Since objects can share a bit, one cannot be cleared alone; the filter is refilled from the
    // map.
    maybeBody_.reset();
    for (auto& [go, rb] : bodyOf_) maybeBody_.set(FilterBit(go));
}

Rigidbody2D* PhysicsWorld::BodyFor(const Collider2D* c) const {
    if (bodyOf_.empty()) return nullptr;
    // Walks from the collider's own object upwards, so the nearest body wins. A clear bit proves
    // there is no body and saves the map lookup; a set bit may be a coincidence, so the map
    // decides.
    for (const Transform* t = &c->gameObject()->transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!maybeBody_.test(FilterBit(go))) continue;
        if (auto it = bodyOf_.find(go); it != bodyOf_.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::EnsureBody(Rigidbody2D* rb) {
    // Runs for a new body or changed settings; otherwise it costs one test, which lets each sync
    // call it freely.
    if (rb->body_ && !rb->dirty_) return;
    const Rigidbody2DDef& d = rb->def_;
    if (!rb->body_) {
        Transform& t = rb->transform();
        b2BodyDef bd;
        bd.type = ToB2(d.bodyType);
        bd.position = ToB2(t.position().xy());
        bd.angle = t.rotation() * kDegToRad;
        bd.fixedRotation = d.fixedRotation;
        bd.linearDamping = std::max(0.0f, d.linearDamping);
        bd.allowSleep = false;
        if (d.bodyType != RigidbodyType2D::Static) {
            // Velocities held by the component, such as those RemoveBody saved, go into the new
            // body. Static bodies take none.
            bd.linearVelocity = ToB2(rb->velocity_);
            bd.angularVelocity = rb->angularVelocity_ * kDegToRad;
        }
        bd.userData.pointer = reinterpret_cast<uintptr_t>(rb);
        rb->body_ = world_.CreateBody(&bd);
        // Noted so that SyncBodyPose does not read the starting pose as a move.
        rb->lastWritten_ = t.position().xy();
        rb->lastWrittenAngle_ = t.rotation();
    } else {
        b2Body* b = rb->body_;
        if (b->GetType() != ToB2(d.bodyType)) b->SetType(ToB2(d.bodyType));
        b->SetFixedRotation(d.fixedRotation);
        b->SetLinearDamping(std::max(0.0f, d.linearDamping));
    }
    rb->dirty_ = false;
    // A change of type or fixed rotation makes Box2D recompute mass from fixture density, so the
    // configured mass must be applied again.
    massDirty_.insert(rb);
}

void PhysicsWorld::DestroyFixture(Collider2D* c) {
    // A fixture from an earlier world was freed with it, so its pointer is dropped without being
    // followed.
    if (c->fixture_ && c->worldGeneration_ == Generation()) {
        b2Body* body = c->fixture_->GetBody();
        body->DestroyFixture(c->fixture_);
        // Losing a fixture changes the body's mass. The ground body has null user data and is
        // skipped.
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
            massDirty_.insert(rb);
    }
    c->fixture_ = nullptr;
    c->onGround_ = false;
    c->attached_.reset();
}

namespace {

struct WorldPose {
    Vec2 position;
    float rotation = 0;  // degrees
    Vec2 scale{1, 1};
};

// The same composition as Transform::position/rotation/lossyScale, in one walk up.
WorldPose PoseOf(const Transform& t) {
    Vec2 local = t.localPosition.xy();
    if (!t.parent()) return {local, t.localRotation, t.localScale};
    // A parent at (10, 0), turned 90 degrees with scale 2, takes a child at local (1, 0) to (2, 0)
    // by scale, (0, 2) by rotation and (10, 2) in the world.
    WorldPose p = PoseOf(*t.parent());
    return {p.position + Rotate({local.x * p.scale.x, local.y * p.scale.y}, p.rotation),
            p.rotation + t.localRotation,
            {p.scale.x * t.localScale.x, p.scale.y * t.localScale.y}};
}

}  // namespace

// Whether the object and its parents still hold the local poses noted by StampPose.
bool PhysicsWorld::PoseStampHolds(const Collider2D& c, const Transform* t) {
    int i = 0;
    for (; t; t = t->parent(), ++i) {
        // More levels than noted means a parent was added. A depth of 0 fails here on the object
        // itself, so an unstamped shape is placed again.
        if (i >= c.stampDepth_) return false;
        const Collider2D::PoseStamp& s = c.stamp_[i];
        if (!(t->localPosition == s.position) || t->localRotation != s.rotation ||
            !(t->localScale == s.scale))
            return false;
    }
    // Fewer levels than noted means a parent was taken away. A different parent with equal values
    // passes, as the world pose is the same.
    return i == c.stampDepth_;
}

void PhysicsWorld::StampPose(Collider2D* c) {
    int i = 0;
    const Transform* t = &c->gameObject()->transform();
    // Four levels hold the object and three parents; with a fourth parent t is still set after the
    // loop and the depth becomes 0.
    for (; t && i < Collider2D::kStampDepth; t = t->parent(), ++i)
        c->stamp_[i] = {t->localPosition, t->localRotation, t->localScale};
    c->stampDepth_ = t ? 0 : i;  // deeper than a stamp holds: placed every step
}

void PhysicsWorld::SyncCollider(Collider2D* c) {
    // Finds the owning body, works out the shape in that body's frame, and replaces the fixture
    // when either differs from what it was built from. The body must exist first, because the
    // fixture is created on it.
    Rigidbody2D* rb = BodyFor(c);
    if (rb) EnsureBody(rb);
    // A static shape whose object and parents have not moved stays where it is.
    if (!rb && c->fixture_ && c->onGround_ && !c->dirty_ && !c->pending_ &&
        PoseStampHolds(*c, &c->gameObject()->transform()))
        return;
    // Cleared so that a shape which now joins a body keeps no stamp; StampPose notes it again for
    // a static one.
    c->stampDepth_ = 0;

    // Where the shape sits in its body's frame (the ground's frame is the world's).
    const ColliderShape2D s = c->shape();
    const WorldPose pose = PoseOf(c->gameObject()->transform());
    // The offset keeps the sign of the scale: with scale.x -1, an offset of 0.5 lands at -0.5.
    // Sizes below use absolute values.
    const Vec2 offset{s.offset.x * pose.scale.x, s.offset.y * pose.scale.y};
    Collider2D::Built g;
    g.trigger = c->isTrigger_;
    if (!rb) {
        g.center = pose.position + Rotate(offset, pose.rotation);
        g.angle = pose.rotation;
    } else if (rb->gameObject() == c->gameObject()) {
        // The body has the same position and rotation as the object, so just the scaled offset
        // remains and the angle stays 0.
        g.center = offset;
    } else {
        const WorldPose body = PoseOf(rb->transform());
        // Undoes the body's pose. For a body at (10, 0) turned 90 degrees and a shape centred at
        // (10, 2), the difference (0, 2) turned by -90 gives (2, 0).
        g.center =
            Rotate(pose.position + Rotate(offset, pose.rotation) - body.position, -body.rotation);
        g.angle = pose.rotation - body.rotation;
    }
    const Vec2 scale{std::fabs(pose.scale.x), std::fabs(pose.scale.y)};
    if (s.kind == ColliderShape2D::Kind::Box) {
        // Half extents: size 2 at scale 3 gives 3. A zero or tiny size is raised to kMinExtent.
        g.halfSize = {std::max(kMinExtent, std::fabs(s.size.x) * scale.x * 0.5f),
                      std::max(kMinExtent, std::fabs(s.size.y) * scale.y * 0.5f)};
    } else {
        // A circle cannot become an ellipse, so the larger axis counts: radius 0.5 at scale (1,
        // -2) gives 1.
        g.radius = std::max(kMinExtent, std::fabs(s.radius) * std::max(scale.x, scale.y));
    }

    if (c->fixture_) {
        // The owner changes when the object gets another parent, or when a body above it is
        // enabled or disabled.
        bool sameBody =
            rb ? (c->attached_.get() == rb && c->fixture_->GetBody() == rb->body_) : c->onGround_;
        bool sameShape = Near(g.center, c->built_.center, kGeometryEpsilon) &&
                         Near(g.halfSize, c->built_.halfSize, kGeometryEpsilon) &&
                         std::fabs(g.radius - c->built_.radius) <= kGeometryEpsilon &&
                         std::fabs(g.angle - c->built_.angle) <= kAngleEpsilon &&
                         g.trigger == c->built_.trigger;
        // A moved or edited shape is rebuilt. It keeps the collider's id, so its trigger
        // pairs carry on untouched.
        if (!sameBody || !sameShape || c->dirty_) DestroyFixture(c);
    }

    if (!c->fixture_) {
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (s.kind == ColliderShape2D::Kind::Box) {
            box.SetAsBox(g.halfSize.x, g.halfSize.y, ToB2(g.center), g.angle * kDegToRad);
            fd.shape = &box;
        } else {
            circle.m_p = ToB2(g.center);
            circle.m_radius = g.radius;
            fd.shape = &circle;
        }
        // A sensor reports contacts without pushing anything.
        fd.isSensor = g.trigger;
        // ApplyMass scales the total to the configured mass, so density matters only for how
        // fixtures on one body share it.
        fd.density = 1;
        // Top-down: bodies slide along walls and do not bounce.
        fd.friction = 0;
        fd.restitution = 0;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        // Box2D copies the shape, so the local box or circle may go out of scope.
        c->fixture_ = (rb ? rb->body_ : ground_)->CreateFixture(&fd);
        c->onGround_ = !rb;
        c->attached_ = rb;
        c->built_ = g;
        if (rb) massDirty_.insert(rb);
    }
    c->dirty_ = false;
    c->pending_ = false;
    if (!rb) StampPose(c);
}

void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    if (!rb->body_ || rb->body_->GetType() != b2_dynamicBody) return;
    // Lets Box2D derive centre and inertia from the current fixtures; the configured mass then
    // replaces the derived one.
    rb->body_->ResetMassData();
    b2MassData md;
    rb->body_->GetMassData(&md);
    // A mass of zero or less counts as 1.
    float mass = rb->def_.mass > 0 ? rb->def_.mass : 1.0f;
    // Inertia scales with mass: fixtures giving mass 4 and inertia 2 become inertia 1 at a
    // configured mass of 2.
    md.I = md.mass > 0 ? md.I * mass / md.mass : 0;
    md.mass = mass;
    rb->body_->SetMassData(&md);
}

void PhysicsWorld::SyncBodyPose(Rigidbody2D* rb, float seconds) {
    b2Body* b = rb->body_;
    if (!b) return;
    Transform& t = rb->transform();
    Vec2 pose = t.position().xy();
    float angle = t.rotation();
    // Compared with the pose last exchanged with Box2D, so what WriteBack wrote is not taken for a
    // move by game code.
    bool moved = !Near(pose, rb->lastWritten_, kMoveEpsilon);
    bool turned = std::fabs(angle - rb->lastWrittenAngle_) > kAngleEpsilon;

    switch (rb->def_.bodyType) {
        case RigidbodyType2D::Static:
            // A static body jumps to its target through its Transform, even during a query, since
            // it has no velocity to sweep with.
            if (rb->hasMoveTarget_) {
                rb->hasMoveTarget_ = false;
                t.SetPosition(Vec3(rb->moveTarget_, t.position().z));
                pose = t.position().xy();
                moved = true;
            }
            // The target is used up by now, so of the kinematic code just the pose update applies.
            [[fallthrough]];
        case RigidbodyType2D::Kinematic:
            // The Transform is the truth: follow it.
            if (moved || turned) {
                b->SetTransform(ToB2(pose), angle * kDegToRad);
                rb->lastWritten_ = pose;
                rb->lastWrittenAngle_ = angle;
            }
            // During a query the target stays waiting for the next step.
            if (rb->hasMoveTarget_ && seconds > 0) {
                rb->hasMoveTarget_ = false;
                b2Vec2 v = b->GetLinearVelocity();
                sweeps_.push_back({rb, v});
                // Adds the velocity that covers the gap in one step: from x = 1 to 1.5 in 0.02 s
                // adds 25 units per second. Step restores the saved velocity afterwards.
                b->SetLinearVelocity(v +
                                     (1.0f / seconds) * (ToB2(rb->moveTarget_) - b->GetPosition()));
            }
            break;
        case RigidbodyType2D::Dynamic: {
            if (seconds <= 0) break;  // a query does not move dynamic bodies
            if (turned) {
                // Only the angle is taken here. A changed position goes through the sweep below,
                // so that walls can stop it.
                b->SetTransform(b->GetPosition(), angle * kDegToRad);
                rb->lastWrittenAngle_ = angle;
            }
            if (!moved && !rb->hasMoveTarget_) break;
            // An explicit move target wins over a changed Transform.
            Vec2 target = rb->hasMoveTarget_ ? rb->moveTarget_ : pose;
            rb->hasMoveTarget_ = false;
            Vec2 d = target - FromB2(b->GetPosition());
            if (d.Length() > rb->def_.teleportDistance) {
                // Too far to sweep: jump, and let the solver push it out of what it overlaps.
                b->SetTransform(ToB2(target), b->GetAngle());
            } else if (d.Length() > 0) {
                // Sweep the move as a velocity for this step: walls stop it, it slides along.
                b2Vec2 v = b->GetLinearVelocity();
                sweeps_.push_back({rb, v});
                // lastWritten_ is left alone: WriteBack sets it after the step from where the body
                // really ended, which may be short of the target.
                b->SetLinearVelocity(v + (1.0f / seconds) * ToB2(d));
            }
            break;
        }
    }
}

void PhysicsWorld::Sync(float seconds) {
    // The order matters: fixtures need their bodies, masses need the final set of fixtures, and
    // poses and sweeps come last, on bodies that are complete.
    for (size_t i = 0; i < bodies_.size(); ++i) EnsureBody(bodies_[i]);
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i]);
    // Queued colliders are also in colliders_, so the loop above has placed them and cleared their
    // flags.
    pending_.clear();
    for (Rigidbody2D* rb : massDirty_) ApplyMass(rb);
    massDirty_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBodyPose(bodies_[i], seconds);
}

void PhysicsWorld::SyncForQuery() {
    for (size_t i = 0; i < bodies_.size(); ++i) EnsureBody(bodies_[i]);
    // Takes the queue by swapping in an empty list that reuses the previous query's memory, so a
    // collider queued during the loop goes to pending_ and does not disturb the walk.
    std::vector<Collider2D*> pending = std::move(pendingSpare_);
    pending.clear();
    pending.swap(pending_);
    for (Collider2D* c : pending) SyncCollider(c);
    pending.clear();
    pendingSpare_ = std::move(pending);
    for (Rigidbody2D* rb : massDirty_) ApplyMass(rb);
    massDirty_.clear();
    // Zero seconds: static and kinematic bodies follow their Transforms, while dynamic ones stay
    // where the last step left them.
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBodyPose(bodies_[i], 0);
}

// ---------------- step ----------------

void PhysicsWorld::WriteBack(Rigidbody2D* rb, b2Vec2 before) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() == b2_staticBody) return;
    b2Vec2 p = b->GetPosition();
    // A kinematic body that did not move leaves its Transform untouched, so resting objects gather
    // no rounding. The exact comparison works because the position was noted just before the step.
    if (b->GetType() == b2_kinematicBody && p == before && b->GetAngularVelocity() == 0) return;
    Transform& t = rb->transform();
    t.SetPosition(Vec3(p.x, p.y, t.position().z));
    // With fixed rotation the Transform keeps its own angle.
    if (!rb->def_.fixedRotation) t.SetRotation(b->GetAngle() / kDegToRad);
    // Read back instead of using p, because the Transform's float sums may return a slightly
    // different value, and that is what SyncBodyPose will compare.
    rb->lastWritten_ = t.position().xy();
    rb->lastWrittenAngle_ = t.rotation();
}

void PhysicsWorld::Step(float seconds) {
    // A trigger handler that asks for a step gets none: the step in progress is not over.
    if (!(seconds > 0) || stepping_) return;
    stepping_ = true;
    Sync(seconds);
    // Filled after Sync, so moves made through Transforms do not count as motion of the step.
    // Entries match bodies_ by index.
    before_.assign(bodies_.size(), b2Vec2(0, 0));
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->body_) before_[i] = bodies_[i]->body_->GetPosition();

    // Contact callbacks during this call just update boxTouching_; no handler runs inside Box2D.
    world_.Step(seconds, velocityIterations, positionIterations);

    // A swept move lasts one step; the body keeps the velocity it was given.
    for (const Sweep& s : sweeps_)
        if (s.rb->body_) s.rb->body_->SetLinearVelocity(s.savedVelocity);
    sweeps_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) WriteBack(bodies_[i], before_[i]);

    // Comes after WriteBack, so handlers see Transforms at their new poses.
    DeliverContacts();
    stepping_ = false;
}

// ---------------- contacts ----------------

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D* x, const Collider2D* y) {
    // Smaller id first, so ids 7 and 3 give {3, 7} whichever way round they come.
    return x->id_ < y->id_ ? PairKey{x->id_, y->id_} : PairKey{y->id_, x->id_};
}

void PhysicsWorld::Listener::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Contacts between two solid shapes are left to the solver and make no trigger pair.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    owner->boxTouching_.insert(KeyOf(ColliderOf(fa), ColliderOf(fb)));
}

void PhysicsWorld::Listener::EndContact(b2Contact* contact) {
    // Erasing a solid pair does nothing, as it was not inserted. Box2D also calls this while
    // destroying a touching fixture or body, so both colliders must still exist at that moment.
    owner->boxTouching_.erase(
        KeyOf(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB())));
}

void PhysicsWorld::CollectKinematicPairs(std::vector<PairKey>& out) {
    // Box2D only makes contacts when a dynamic body takes part; a kinematic trigger (an
    // arrow, the joystick knob) must still meet static and kinematic shapes.
    struct Query : b2QueryCallback {
        b2Fixture* self = nullptr;
        std::vector<PairKey>* out = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* a = self->GetBody();
            b2Body* b = other->GetBody();
            // Shapes of the same body do not meet, and pairs with a dynamic body already arrive
            // through Box2D's contacts.
            if (a == b || b->GetType() == b2_dynamicBody) return true;
            if (!self->IsSensor() && !other->IsSensor()) return true;
            // The tree query matches bounding boxes only; this tests the real shapes. Two
            // kinematic bodies find each other twice, and DeliverContacts drops the repeat.
            if (b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0, a->GetTransform(),
                              b->GetTransform()))
                out->push_back(KeyOf(ColliderOf(self), ColliderOf(other)));
            return true;
        }
    } query;
    query.out = &out;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_ || rb->body_->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) {
            query.self = f;
            // Boxes and circles have a single child shape, at index 0.
            world_.QueryAABB(&query, f->GetAABB(0));
        }
    }
}

void PhysicsWorld::DeliverContacts() {
    std::vector<PairKey>& now = now_;
    now.clear();
    // Removing a collider takes its pairs out of boxTouching_, so these are all live.
    now.assign(boxTouching_.begin(), boxTouching_.end());
    CollectKinematicPairs(now);
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    // Both sorted: one walk finds the pairs that ended and the ones that began.
    exits_.clear();
    enters_.clear();
    // With {1,2} and {1,4} in pairs_ and {1,3} and {1,4} in now, {1,2} goes to exits, {1,3} to
    // enters, and {1,4} to neither.
    auto it = pairs_.begin();
    for (const PairKey& k : now) {
        while (it != pairs_.end() && it->first < k) exits_.push_back((it++)->first);
        if (it != pairs_.end() && it->first == k) {
            ++it;
        } else {
            enters_.push_back(k);
        }
    }
    for (; it != pairs_.end(); ++it) exits_.push_back(it->first);
    // New pairs are all recorded before any handler runs, so IsTouching inside a handler already
    // counts them.
    for (const PairKey& k : enters_) pairs_.emplace(k, Pair{byId_[k.first], byId_[k.second]});
    // Steps do not nest (see Step), so the scratch lists stay as they are during calls.
    const std::vector<PairKey>& exits = exits_;
    const std::vector<PairKey>& enters = enters_;
    // Includes the pairs that began in this step, so they get Stay right after Enter.
    const std::vector<PairKey>& stays = now;

    // A handler may disable or destroy colliders: look every pair up again before a call.
    for (const PairKey& k : exits) {
        auto found = pairs_.find(k);
        if (found == pairs_.end()) continue;
        // Taken out of the map before the calls, so a handler that disables one of the colliders
        // does not cause a second Exit.
        Pair p = std::move(found->second);
        pairs_.erase(found);
        pairsEnded_++;
        if (p.enteredA) Deliver(p, true, Call::Exit);
        if (p.enteredB) Deliver(p, false, Call::Exit);
    }
    for (Call call : {Call::Enter, Call::Stay}) {
        for (const PairKey& k : call == Call::Enter ? enters : stays) {
            for (bool toA : {true, false}) {
                auto found = pairs_.find(k);
                if (found == pairs_.end()) break;
                bool& entered = toA ? found->second.enteredA : found->second.enteredB;
                if (call == Call::Enter) {
                    // Set before the call. If A's Enter handler disables B, the removal finds just
                    // A marked: A hears Exit, B hears nothing, and the next lookup fails and ends
                    // the loop.
                    entered = true;
                } else if (!entered) {
                    continue;
                }
                Deliver(found->second, toA, call);
            }
        }
    }
}

void PhysicsWorld::Deliver(const Pair& pair, bool toA, Call call) {
    // Copies: the pair may be erased by a handler while this runs.
    Ref<Collider2D> self = toA ? pair.a : pair.b;
    Ref<Collider2D> other = toA ? pair.b : pair.a;
    // A collider destroyed by an earlier handler ends the delivery.
    if (!self || !other) return;
    PairKey key = KeyOf(self.get(), other.get());
    GameObject* go = self->gameObject();
    Rigidbody2D* rb = self->attached_.get();
    // Left null when the body sits on the collider's own object, whose components would otherwise
    // be called twice.
    GameObject* bodyGo = rb && rb->gameObject() != go ? rb->gameObject() : nullptr;
    Ref<GameObject> bodyRef(bodyGo);
    // False means the object or the other collider is gone, or the pair has ended, so the body's
    // object is not called either.
    if (!CallComponents(go, other, key, call)) return;
    if (bodyRef) CallComponents(bodyRef.get(), other, key, call);
}

bool PhysicsWorld::CallComponents(GameObject* go, const Ref<Collider2D>& other, const PairKey& key,
                                  Call call) {
    Ref<GameObject> guard(go);
    uint64_t seen = pairsEnded_;
    // By index: a handler may add or remove components; the walk stays in bounds.
    for (size_t i = 0; guard && i < go->components().size(); ++i) {
        Component* comp = go->components()[i].get();
        if (!comp->isActiveAndEnabled()) continue;
        if (!other) return false;
        // Comparing the counter avoids a map lookup for each component. Exit skips the check,
        // because its pair has already left pairs_.
        if (call != Call::Exit && seen != pairsEnded_) {
            // Some pair ended during an earlier call: is it this one?
            if (!pairs_.count(key)) return false;
            seen = pairsEnded_;
        }
        switch (call) {
            case Call::Enter:
                comp->OnTriggerEnter2D(other.get());
                break;
            case Call::Stay:
                comp->OnTriggerStay2D(other.get());
                break;
            case Call::Exit:
                comp->OnTriggerExit2D(other.get());
                break;
        }
    }
    return guard && other;
}

bool PhysicsWorld::IsTouching(uint64_t a, uint64_t b) const {
    // Reads pairs_ rather than boxTouching_, so the answer matches the trigger calls and includes
    // pairs found for kinematic bodies.
    return pairs_.count(a < b ? PairKey{a, b} : PairKey{b, a}) > 0;
}

// ---------------- queries ----------------

bool PhysicsWorld::Accepts(const Collider2D* c, const PhysicsFilter2D& filter) {
    if (!c || c == filter.ignore) return false;
    if (!filter.hitTriggers && c->isTrigger()) return false;
    const GameObject* go = c->gameObject();
    if (!filter.tag.empty() && go->tag != filter.tag) return false;
    // A full mask accepts any layer number, even outside 0 to 31; other masks reject those. Mask 4
    // accepts layer 2, since 4 >> 2 is 1. The unsigned cast makes the shift bring in zeros when
    // bit 31 is set.
    if (filter.layerMask != ~0) {
        if (go->layer < 0 || go->layer > 31) return false;
        if (((static_cast<unsigned>(filter.layerMask) >> go->layer) & 1u) == 0) return false;
    }
    return true;
}

std::vector<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                const PhysicsFilter2D& filter, bool firstOnly) {
    std::vector<RaycastHit2D> hits;
    // An infinite distance is allowed, because it is cut to kMaxRayLength below.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return hits;
    SyncForQuery();

    // Box2D's ray cast does not report a shape that holds the ray's start, so those are looked up
    // separately, with distance 0 and a zero normal.
    if (filter.startInColliders) {
        struct Inside : b2QueryCallback {
            b2Vec2 p;
            std::vector<Collider2D*> found;
            bool ReportFixture(b2Fixture* f) override {
                if (f->TestPoint(p)) found.push_back(ColliderOf(f));
                return true;
            }
        } inside;
        inside.p = ToB2(origin);
        b2AABB box;
        // A tiny box picks candidates from the tree; TestPoint then decides.
        box.lowerBound = inside.p - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = inside.p + b2Vec2(1e-4f, 1e-4f);
        world_.QueryAABB(&inside, box);
        for (Collider2D* c : inside.found)
            if (Accepts(c, filter)) hits.push_back({c, origin, {}, 0});
    }

    Vec2 dir = direction.Normalized();
    float length = std::min(distance, kMaxRayLength);
    // A zero direction, or a distance of zero or less, leaves just the hits at the origin.
    if (dir.Length() > 0 && length > 0) {
        struct Ray : b2RayCastCallback {
            const PhysicsFilter2D* filter;
            float length;
            Vec2 origin;
            std::vector<RaycastHit2D>* hits;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* c = ColliderOf(f);
                if (!Accepts(c, *filter)) return -1;  // as if it were not there
                for (const RaycastHit2D& h : *hits)
                    if (h.collider == c) return 1;
                // Box2D gives the hit as a share of the ray: 0.25 of a ray 20 long is distance 5.
                hits->push_back({c, FromB2(point), FromB2(normal), fraction * length});
                return 1;  // all hits: sorted afterwards
            }
        } ray;
        ray.filter = &filter;
        ray.length = length;
        ray.origin = origin;
        ray.hits = &hits;
        world_.RayCast(&ray, ToB2(origin), ToB2(origin + dir * length));
    }

    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        float za = a.collider->transform().position().z;
        float zb = b.collider->transform().position().z;
        if (za != zb) return za < zb;
        // The id settles full ties, so the order does not depend on how Box2D walks its tree.
        return a.collider->id() < b.collider->id();
    });
    // Cut after sorting, because the ray callback gets its hits in no fixed order.
    if (firstOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

// Calls found(c) for every accepted collider that overlaps the circle (a collider
// may come more than once).
template <class F>
void PhysicsWorld::QueryCircle(Vec2 center, float radius, const PhysicsFilter2D& filter,
                               F&& found) {
    SyncForQuery();
    struct Query : b2QueryCallback {
        b2CircleShape circle;
        const PhysicsFilter2D* filter;
        F* found;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!Accepts(c, *filter)) return true;
            // The circle's centre is already in world units, so its transform is the identity.
            b2Transform identity;
            identity.SetIdentity();
            if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
                (*found)(c);
            return true;
        }
    } query;
    query.circle.m_p = ToB2(center);
    query.circle.m_radius = std::max(radius, kMinExtent);
    query.filter = &filter;
    query.found = &found;
    b2AABB box;
    box.lowerBound = ToB2(center) - b2Vec2(radius, radius);
    box.upperBound = ToB2(center) + b2Vec2(radius, radius);
    world_.QueryAABB(&query, box);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 center, float radius,
                                                     const PhysicsFilter2D& filter) {
    std::vector<Collider2D*> out;
    // Written as a negation so that a NaN radius is rejected too; zero is allowed.
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return out;
    QueryCircle(center, radius, filter, [&out](Collider2D* c) { out.push_back(c); });
    // Sorting by id gives a stable order and puts repeats side by side for unique.
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

Collider2D* PhysicsWorld::OverlapCircleFirst(Vec2 center, float radius,
                                             const PhysicsFilter2D& filter) {
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return nullptr;
    Collider2D* first = nullptr;
    QueryCircle(center, radius, filter, [&first](Collider2D* c) {
        // Keeping the smallest id gives the same collider as the front of OverlapCircle's sorted
        // list.
        if (!first || c->id() < first->id()) first = c;
    });
    return first;
}

}  // namespace platform
