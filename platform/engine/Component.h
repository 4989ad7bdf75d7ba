#pragma once
// Components are the behaviour of game objects. The engine calls, in this order:
//   Awake      once, when the object is first active (after a scene or template
//              has been built completely, so fields set by the builder are there)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first FixedUpdate or Update
//   FixedUpdate, Update, LateUpdate   per physics step / per frame
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when destroyed (end of frame for Destroy, at once for DestroyImmediate)
// Trigger calls come from the physics layer during fixed steps.
// Inactive objects and disabled components get no per-frame calls.
//
// Instantiate(GameObject*) copies a component with its copy constructor: let the
// compiler write it, so that no new field can be forgotten. Refs into the copied
// hierarchy then point at the copies by themselves (see Object.h), a UIEvent's
// copy starts without listeners, and state that belongs to the original alone
// (a held pointer, an open list, registrations) is a NotCopied<T> field.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/NotCopied.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider2D;

// Originals and their copies during one Instantiate(GameObject*): game objects and
// components. Every Ref of the copy into the copied hierarchy is pointed at the
// copies before OnCloned runs; OnCloned is for what a Ref cannot say.
class CloneMap {
  public:
    // original and copy are of the same type.
    void Add(const Object* original, Object* copy) {
        map_[original] = copy;
        byLife_[original->LifetimeToken().get()] = copy;
    }
    template <class T>
    void Remap(Ref<T>& ref) const {
        T* p = ref.get();
        if (!p) return;
        auto it = map_.find(static_cast<const Object*>(p));
        if (it != map_.end()) ref = Ref<T>(static_cast<T*>(it->second));
    }

  private:
    friend Object* detail::CopyOf(const CloneMap&, const Object::Lifetime*);
    std::unordered_map<const Object*, Object*> map_;
    std::unordered_map<const Object::Lifetime*, Object*> byLife_;
};

// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    // After Instantiate copied this component with its hierarchy and pointed its Refs
    // at the copies, before Awake: fix up what is not a Ref.
    virtual void OnCloned(const CloneMap& /*map*/) {}

    // Routines (see Routine.h). The first part runs before this returns.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    int RunningCoroutineCount() const { return static_cast<int>(routines_.size()); }

    // Timed calls on scaled time. key names the call for CancelInvoke / IsInvoking.
    void Invoke(std::string key, std::function<void()> fn, float delay);
    void InvokeRepeating(std::string key, std::function<void()> fn, float delay, float interval);
    void CancelInvoke();  // all
    void CancelInvoke(const std::string& key);
    bool IsInvoking(const std::string& key) const;

    // The per-frame calls a component takes. AddComponent<T> leaves out the ones T
    // does not override, so the engine never visits a component for an empty call.
    enum FrameCall : uint8_t {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kTimedCalls = 8,  // (the engine's: it holds routines or timed calls)
        kFrameCalls = kFixedUpdate | kUpdate | kLateUpdate,
    };
    template <class T>
    static constexpr uint8_t FrameCallsOf();

  protected:
    // Copies only what a copy should have: the enabled flag and the calls of its
    // type. Not the owner, the routines or the engine's bookkeeping.
    Component(const Component& o) : Object(o), enabled_(o.enabled_), calls_(o.calls_) {}
    Component& operator=(const Component&) = delete;

  private:
    friend class GameObject;
    friend class Engine;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    struct RunningRoutine {
        uint64_t id;
        Routine routine;
    };
    struct TimedCall {
        std::string key;
        std::function<void()> fn;
        double due;
        float interval;  // < 0: once
        bool cancelled = false;
    };

    void StepRoutines();
    void StepInvokes();

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;  // makes a copy of this component's type (set when attached)
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyCalled_ = false;   // OnDestroy runs once, even when destroyed again from inside it
    uint8_t calls_ = kFrameCalls;  // every call unless AddComponent knows better
    size_t registryIndex_ = 0;
    std::vector<RunningRoutine> routines_;
    std::vector<TimedCall> invokes_;
};

namespace detail {
// Whether T (or a class between it and Component) overrides the call: a member
// pointer to one not overridden still has Component's type. A name T overloads
// counts as overridden (the call is made, as for any other component).
template <class T, class M>
constexpr bool Inherited(M Component::*) {
    return true;
}
template <class T, class M, class U>
constexpr bool Inherited(M U::*) {
    return false;
}
}  // namespace detail

template <class T>
constexpr uint8_t Component::FrameCallsOf() {
    uint8_t calls = 0;
    if constexpr (!requires { detail::Inherited<T>(&T::FixedUpdate); }) {
        calls |= kFixedUpdate;
    } else if (!detail::Inherited<T>(&T::FixedUpdate)) {
        calls |= kFixedUpdate;
    }
    if constexpr (!requires { detail::Inherited<T>(&T::Update); }) {
        calls |= kUpdate;
    } else if (!detail::Inherited<T>(&T::Update)) {
        calls |= kUpdate;
    }
    if constexpr (!requires { detail::Inherited<T>(&T::LateUpdate); }) {
        calls |= kLateUpdate;
    } else if (!detail::Inherited<T>(&T::LateUpdate)) {
        calls |= kLateUpdate;
    }
    return calls;
}

}  // namespace platform

// Component::GetComponent is defined there, once GameObject is complete.
#include "platform/engine/GameObject.h"
