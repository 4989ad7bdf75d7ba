#pragma once
// Base of everything the engine destroys (game objects and components), and
// Ref<T>, the only way to hold another object: it reads as null once the
// object is destroyed, never dangles.
//
// Copying a hierarchy (Instantiate) points every Ref that the copy holds into
// the original hierarchy at the copied object instead, wherever the Ref lives:
// a field, a container, a struct, a captured function. Refs to objects outside
// the copied hierarchy stay as they are. Main thread only.

#include <cstddef>
#include <memory>
#include <new>
#include <unordered_map>

#include "platform/engine/Recycling.h"

namespace platform {

class CloneMap;

class Object {
  public:
    Object() : life_(NewLifetime()) {}
    // A copy is a new object with a lifetime of its own.
    Object(const Object&) : life_(NewLifetime()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->alive = false; }

    // Objects and their lifetimes live in recycled blocks (Recycling.h): a level's
    // thousands of objects take the memory the previous level's gave back.
    static void* operator new(std::size_t size) { return recycled::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { recycled::Give(p, size); }
    // Over-aligned types come from the heap as they would without the above.
    static void* operator new(std::size_t size, std::align_val_t a) {
        return ::operator new(size, a);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept {
        ::operator delete(p, a);
    }

    bool IsAlive() const { return life_->alive; }

    struct Lifetime {
        bool alive = true;
    };
    std::shared_ptr<const Lifetime> LifetimeToken() const { return life_; }

  protected:
    void MarkDead() { life_->alive = false; }

  private:
    friend class Engine;
    static std::shared_ptr<Lifetime> NewLifetime() {
        return std::allocate_shared<Lifetime>(Recycling<Lifetime>());
    }
    // A new identity for an object the engine recycles: Refs to the old one read null.
    void Renew() {
        life_->alive = false;
        life_ = NewLifetime();
    }
    std::shared_ptr<Lifetime> life_;
};

namespace detail {

// While Instantiate copies a hierarchy, every Ref made or assigned is noted here;
// once the copy is complete, RemapAll points the ones into the original at the
// copies. Refs destroyed meanwhile (temporaries) are forgotten.
class RefTracker {
  public:
    using RemapFn = void (*)(void* ref, const CloneMap& map);
    void Note(void* ref, RemapFn fn) { refs_[ref] = fn; }
    void Forget(void* ref) { refs_.erase(ref); }
    // Stops tracking first: the remapping assigns Refs itself.
    void RemapAll(const CloneMap& map);

  private:
    std::unordered_map<void*, RemapFn> refs_;
};

// The tracker of the Instantiate running on this thread, or null.
inline thread_local RefTracker* g_refTracker = nullptr;

// The copy of the object whose lifetime token this is, or null when it was not copied.
Object* CopyOf(const CloneMap& map, const Object::Lifetime* original);

}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->LifetimeToken() : nullptr), cast_(p ? &Cast : nullptr) {
        Note();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_), cast_(o.cast_) { Note(); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), life_(std::move(o.life_)), cast_(o.cast_) { Note(); }
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        cast_ = o.cast_;
        Note();
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        ptr_ = o.ptr_;
        life_ = std::move(o.life_);
        cast_ = o.cast_;
        Note();
        return *this;
    }
    ~Ref() {
        if (detail::g_refTracker) detail::g_refTracker->Forget(this);
    }

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

  private:
    // Made where T is complete (the constructor from T*), so a Ref of a type that is
    // only declared can still be copied and remapped.
    static T* Cast(Object* o) { return static_cast<T*>(o); }
    static void Remap(void* self, const CloneMap& map) {
        auto* r = static_cast<Ref*>(self);
        if (!r->get()) return;
        if (Object* copy = detail::CopyOf(map, r->life_.get())) {
            r->ptr_ = r->cast_(copy);
            r->life_ = copy->LifetimeToken();
        }
    }
    void Note() {
        if (detail::g_refTracker && ptr_) detail::g_refTracker->Note(this, &Remap);
    }

    T* ptr_ = nullptr;
    std::shared_ptr<const Object::Lifetime> life_;
    T* (*cast_)(Object*) = nullptr;
};

}  // namespace platform
