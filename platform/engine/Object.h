#pragma once
// Base of everything the engine destroys (game objects and components), and
// Ref<T>, the only way to hold another object: it reads as null once the
// object is destroyed, never dangles.

#include <memory>

namespace platform {

class Object {
  public:
    Object() : life_(std::make_shared<Lifetime>()) {}
    // A copy is a new object with a lifetime of its own.
    Object(const Object&) : life_(std::make_shared<Lifetime>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }

    struct Lifetime {
        bool alive = true;
    };
    std::shared_ptr<const Lifetime> LifetimeToken() const { return life_; }

  protected:
    void MarkDead() { life_->alive = false; }

  private:
    friend class Engine;
    std::shared_ptr<Lifetime> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->LifetimeToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.get()->LifetimeToken() : nullptr) {}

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
    T* ptr_ = nullptr;
    std::shared_ptr<const Object::Lifetime> life_;
};

}  // namespace platform
