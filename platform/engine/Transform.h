#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
// Every GameObject has exactly one, owned by the object itself.
//
// Local values are relative to the parent; position() and friends are world values.
// Rotation is in degrees about the view axis (counter-clockwise), depth is z.

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SiblingList.h"

namespace platform {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition;
    float localRotation = 0;  // degrees
    Vec2 localScale{1, 1};

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Moves the object under a new parent (nullptr: a root of its scene). With
    // worldPositionStays the world position is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const { return children_.size(); }
    Transform* GetChild(int index) const;
    // Slash-separated path of child names below this one: "bg/title". nullptr if absent.
    // Inactive children are found too.
    Transform* Find(std::string_view path) const;
    // In sibling order. A walk that may add or destroy objects copies it first (as Refs).
    const std::vector<Transform*>& children() const { return children_.order(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // world, degrees
    void SetRotation(float worldDegrees);
    Vec2 lossyScale() const;
    // World ↔ local for points.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

  private:
    friend class GameObject;
    friend class Engine;
    friend class SiblingList;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    SiblingList children_;    // owns the child objects
    size_t siblingSlot_ = 0;  // place in the parent's (or the scene's) list
};

}  // namespace platform
