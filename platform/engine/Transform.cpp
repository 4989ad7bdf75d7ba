/*
 * Derives world values on demand from local ones by walking up the parents; nothing is cached, so
 * a change to a parent shows at once in its children. position() and TransformPoint() call each
 * other one level up at a time until a root, whose local values are its world values. The setters
 * run the inverse and store only local values. Changes to the hierarchy itself go through
 * GameObject.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/GameObject.h"

namespace platform {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return;  // no cycles
    // Read before Reparent, since both depend on the current parent. Scale is not kept: only
    // position and rotation are restored.
    Vec3 world = position();
    float worldRot = rotation();
    GameObject::Reparent(owner_, parent ? parent->owner_ : nullptr);
    if (worldPositionStays) {
        SetPosition(world);
        SetRotation(worldRot);
    }
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_.order()[index];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "bg//title" equals "bg/title", and an empty path returns
        // this transform.
        if (head.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_.order()) {
            if (c->owner_->name == head) {
                // The first child of that name is final: a later sibling with the same name is not
                // tried if the rest of the path fails.
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const SiblingList* list = GameObject::ListOf(owner_);
    const int index = list ? list->IndexOf(this) : -1;
    return index < 0 ? 0 : index;
}

void Transform::SetSiblingIndex(int index) {
    GameObject::MoveSibling(owner_, index);
}
void Transform::SetAsLastSibling() {
    // Far past the end on purpose; SiblingList::Move clamps it to the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this, so a transform counts as its own child.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 s = lossyScale();
    // Scale, then rotate, then move: with scale 2, rotation 90 and origin (10, 0), local (1, 0)
    // becomes (2, 0), (0, 2), then (10, 2). Depth is only offset.
    Vec2 p = Rotate({local.x * s.x, local.y * s.y}, rotation());
    Vec3 origin = position();
    return {origin.x + p.x, origin.y + p.y, origin.z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 origin = position();
    Vec2 p = Rotate({world.x - origin.x, world.y - origin.y}, -rotation());
    Vec2 s = lossyScale();
    // Undoes TransformPoint in reverse order. An axis with zero scale has no inverse and yields 0
    // instead of a division by zero.
    return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, world.z - origin.z};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    // A plain sum, not wrapped: 270 under 180 reads 450.
    return parent_ ? parent_->rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec2 Transform::lossyScale() const {
    if (!parent_) return localScale;
    Vec2 p = parent_->lossyScale();
    // Multiplied per axis without regard to rotation between the levels.
    return {p.x * localScale.x, p.y * localScale.y};
}

}  // namespace platform
