/*
 * Owns game objects through a vector of their transforms, each of which records its own slot. Add
 * and Remove work on slots directly, and a removal only blanks its slot, so the other recorded
 * slots stay right. Reads that depend on position call Compact() first, which closes the holes and
 * renumbers.
 */
#include "platform/engine/SiblingList.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace platform {

SiblingList::SiblingList() = default;
SiblingList::~SiblingList() {
    Clear();
}

void SiblingList::Add(std::unique_ptr<GameObject> obj) {
    Transform* t = &obj->transform();
    // Room for a few at once: most parents have one to four children, and a level
    // makes hundreds of parents.
    if (order_.capacity() == 0) order_.reserve(4);
    t->siblingSlot_ = order_.size();
    order_.push_back(t);
    // Released only after push_back, so if that throws, obj still frees the object.
    obj.release();  // owned through its slot from here
}

std::unique_ptr<GameObject> SiblingList::Remove(GameObject* obj) {
    const size_t slot = obj->transform().siblingSlot_;
    // A slot number alone could belong to another list, so the pointer must match too.
    if (slot >= order_.size() || order_[slot] != &obj->transform()) return nullptr;
    order_[slot] = nullptr;
    ++holes_;
    return std::unique_ptr<GameObject>(obj);
}

void SiblingList::Clear() {
    // Emptied before any delete: a destructor that calls Remove on this list gets nullptr, not a
    // second owner.
    auto order = std::move(order_);
    order_.clear();
    holes_ = 0;
    for (Transform* t : order)  // in sibling order
        if (t) delete t->gameObject();
}

void SiblingList::Compact() const {
    if (holes_ == 0) return;
    size_t to = 0;
    // [A, hole, C] becomes [A, C], and C's slot goes from 2 to 1.
    for (size_t from = 0; from < order_.size(); ++from) {
        if (!order_[from]) continue;
        if (to != from) order_[to] = order_[from];
        order_[to]->siblingSlot_ = to;
        ++to;
    }
    order_.resize(to);
    holes_ = 0;
}

const std::vector<Transform*>& SiblingList::order() const {
    Compact();
    return order_;
}

int SiblingList::IndexOf(const Transform* t) const {
    Compact();
    const size_t slot = t->siblingSlot_;
    return slot < order_.size() && order_[slot] == t ? static_cast<int>(slot) : -1;
}

void SiblingList::Move(const Transform* t, int index) {
    const int from = IndexOf(t);
    if (from < 0) return;
    const int to = std::clamp(index, 0, size() - 1);
    if (from == to) return;
    const auto lo = static_cast<size_t>(std::min(from, to));
    const auto hi = static_cast<size_t>(std::max(from, to)) + 1;
    // In [A, B, C, D], moving A to 2 gives [B, C, A, D]; moving D to 1 gives [A, D, B, C]. Only
    // slots lo to hi - 1 change.
    if (from < to)
        std::rotate(order_.begin() + lo, order_.begin() + lo + 1, order_.begin() + hi);
    else
        std::rotate(order_.begin() + lo, order_.begin() + hi - 1, order_.begin() + hi);
    for (size_t i = lo; i < hi; ++i) order_[i]->siblingSlot_ = i;
}

}  // namespace platform
