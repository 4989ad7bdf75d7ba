#pragma once
// The ordered children of a game object, or the roots of a scene, and their
// owner. Adding at the end and removing any one are constant-time: a removal
// leaves a hole, and the next ordered read closes all holes in one pass. So
// clearing a level of thousands of objects one by one stays linear.
//
// An object's place in the order is its sibling index. Main thread only; the
// engine's own (Transform, Scene).

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class GameObject;
class Transform;

class SiblingList {
  public:
    SiblingList();
    ~SiblingList();
    SiblingList(const SiblingList&) = delete;
    SiblingList& operator=(const SiblingList&) = delete;

    // Takes the object as the last sibling.
    void Add(std::unique_ptr<GameObject> obj);
    // Gives the object up; nullptr when it is not in this list.
    std::unique_ptr<GameObject> Remove(GameObject* obj);
    // Frees every object, first to last, without calls (the list reads empty meanwhile).
    void Clear();

    int size() const { return static_cast<int>(order_.size() - holes_); }
    bool empty() const { return size() == 0; }
    // Transforms in sibling order. The reference stays valid, but the contents change
    // with the list: copy it (as Refs) before a walk that may add or destroy objects.
    const std::vector<Transform*>& order() const;
    // Sibling index, or -1 when t is not in this list.
    int IndexOf(const Transform* t) const;
    // Moves t to index (clamped to the list), keeping the others' order.
    void Move(const Transform* t, int index);

  private:
    void Compact() const;

    // Slot i holds the transform of the object owned at i (the list frees the object
    // it belongs to); nullptr for a hole. Each transform knows its slot.
    mutable std::vector<Transform*> order_;
    mutable size_t holes_ = 0;
};

}  // namespace platform
