#pragma once
// Game objects: a name, a tag, an active flag, a Transform, ordered children and
// the components that give them behaviour. The engine owns them through their
// scene; code that keeps another object holds a Ref<GameObject>.
//
// Creation and destruction rules:
// - Create() puts a new object in the active scene (or under a parent).
// - Destroy() takes effect at the end of the frame (OnDisable, OnDestroy, then
//   the memory is freed); DestroyImmediate() at once. Refs read null afterwards.
// - Objects built inside an Engine construction scope (scene and template
//   builders) receive Awake/OnEnable only when the scope ends.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace platform {

class Scene;
class ObjectRecycler;

class GameObject final : public Object {
  public:
    // Use Create(); public for make_unique only.
    explicit GameObject(std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Game objects in memory now, wherever they are (Engine::LiveObjectCount).
    static int LiveCount();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over all loaded scenes; active objects only. Find takes a name or a
    // slash-separated path from a root ("Canvas/Dialog/bg").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Depth-first walk of this object and its descendants, each before its children.
    // f may change the tree: an object destroyed during the walk (DestroyImmediate,
    // itself or any other) is skipped with its children, and objects added during
    // the walk are not visited.
    template <class F>
    void ForEachInHierarchy(F&& f, bool includeInactive = true);
    // Every root object of every loaded scene, in order.
    static std::vector<GameObject*> AllRoots();
    // Copies every copyable component of src onto dst (Instantiate's work),
    // recording each original and its copy.
    static void CopyComponents(const GameObject& src, GameObject& dst, CloneMap& map,
                               std::vector<Component*>& copies);

  private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    using Cloner = Component::Cloner;

    Component* Attach(std::unique_ptr<Component> c, Cloner cloner);
    // ForEachInHierarchy for walks that never change the tree (lookups, the engine's
    // own bookkeeping): no copies, no Refs.
    template <class F>
    void Visit(F&& f, bool includeInactive) const;
    // The first object of the walk Visit makes that pred accepts (the walk stops there).
    template <class F>
    GameObject* First(F&& pred, bool includeInactive) const;
    // The same over every root of every loaded scene, in AllRoots order, without
    // building the list of roots.
    template <class F>
    static GameObject* FirstInScenes(F&& pred, bool includeInactive);
    static void Reparent(GameObject* obj, GameObject* newParent);
    static void MoveSibling(GameObject* obj, int index);
    // The list obj is in: its parent's children or its scene's roots (null when neither).
    static SiblingList* ListOf(const GameObject* obj);

    Transform transform_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;              // set on roots only
    ObjectRecycler* recycler_ = nullptr;  // roots only (Engine::SetRecycler)
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys at the end of the frame, or after `delay` seconds of scaled time.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c, float delay = 0);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* c);
// Deep copy of a live object's hierarchy (components that are copyable). Refs
// between objects of the copied hierarchy are pointed at the copies (OnCloned).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// The object (a root) survives scene changes.
void DontDestroyOnLoad(GameObject* obj);

// ---- templates ----

namespace detail {
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    static constexpr uint8_t kCalls = Component::FrameCallsOf<T>();
    raw->calls_ = kCalls;
    Attach(std::move(c), &detail::CloneComponent<T>);
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& f, bool includeInactive) {
    if (!includeInactive && !activeSelf_) return;
    Ref<GameObject> self(this);
    f(this);
    if (!self || transform_.childCount() == 0) return;
    // Refs, not pointers: f may destroy any object of the walk.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(transform_.children().size());
    for (Transform* t : transform_.children()) kids.emplace_back(t->gameObject());
    for (const Ref<GameObject>& k : kids)
        if (GameObject* g = k.get()) g->ForEachInHierarchy(f, includeInactive);
}

template <class F>
void GameObject::Visit(F&& f, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    f(const_cast<GameObject*>(this));
    for (const Transform* t : transform_.children()) t->gameObject()->Visit(f, includeInactive);
}

template <class F>
GameObject* GameObject::First(F&& pred, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return nullptr;
    if (pred(const_cast<GameObject*>(this))) return const_cast<GameObject*>(this);
    for (const Transform* t : transform_.children())
        if (GameObject* g = t->gameObject()->First(pred, includeInactive)) return g;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Visit(
        [&](GameObject* g) {
            if (!found && (includeInactive || g->activeInHierarchy())) found = g->GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Visit(
        [&](GameObject* g) {
            if (includeInactive || g->activeInHierarchy())
                for (T* t : g->GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* root : AllRoots())
        if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : AllRoots())
        for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->template GetComponent<T>() : nullptr;
}

}  // namespace platform
