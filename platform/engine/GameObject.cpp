/*
 * Builds, links, searches and copies the tree of game objects. Ownership runs downward: a scene's
 * root list or a parent's child list holds each object, and the object holds its components, so
 * moving one means detaching its owning pointer and adding it to another list. Edits that can
 * change the effective active state compare it before and after, and call the Engine only when it
 * flips. Instantiate first copies the tree while filling a map from originals to copies, then uses
 * that map to redirect the recorded Refs.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace platform {

namespace {
// Game objects in memory, in any scene or none (a template being built, an
// object detached for destruction): what a soak run watches for leaks.
int g_liveObjects = 0;
}  // namespace

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {
    ++g_liveObjects;
}

int GameObject::LiveCount() {
    return g_liveObjects;
}

GameObject::~GameObject() {
    --g_liveObjects;
    // Children first, then own components (they may look at their parent).
    transform_.children_.Clear();
    // Without these explicit clears, members would go in reverse order of declaration: components_
    // before transform_ and its children.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        // scene_ stays null under a parent; scene() climbs to the root and reads it there.
        raw->transform_.parent_ = parent;
        parent->children_.Add(std::move(obj));
    } else {
        Scene* scene = Engine::ActiveScene();
        raw->scene_ = scene;
        scene->roots_.Add(std::move(obj));
    }
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

// Under an inactive parent only the flag changes: before and after are both false, so the Engine
// is not called. The new flag counts once the ancestors are active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = activeInHierarchy();
    activeSelf_ = active;
    bool after = activeInHierarchy();
    if (before != after) Engine::HierarchyActivationChanged(this, after);
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->transform_.parent()) root = root->transform_.parent()->gameObject();
    return root->scene_;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, Cloner cloner) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->cloner_ = cloner;
    // Most objects have a few components: room for four at once instead of growing
    // the list one by one (a level makes thousands of objects).
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(c));
    // Comes last, so the Engine sees a component that already has its owner and cloner and is in
    // the list.
    Engine::OnAttached(raw);
    return raw;
}

void GameObject::Reparent(GameObject* obj, GameObject* newParent) {
    // Must be read before Detach, while the old ancestors still decide the result.
    bool before = obj->activeInHierarchy();
    std::unique_ptr<GameObject> owned = Engine::Detach(obj);
    if (!owned) return;
    if (newParent) {
        // Only roots carry a scene, so a former root gives up its own when it goes under a parent.
        obj->scene_ = nullptr;
        obj->transform_.parent_ = &newParent->transform_;
        newParent->transform_.children_.Add(std::move(owned));
    } else {
        // An object without a parent lands in the active scene, even if its old root was in the
        // persistent one.
        Scene* scene = Engine::ActiveScene();
        obj->transform_.parent_ = nullptr;
        obj->scene_ = scene;
        scene->roots_.Add(std::move(owned));
    }
    bool after = obj->activeInHierarchy();
    if (before != after) Engine::HierarchyActivationChanged(obj, after);
}

SiblingList* GameObject::ListOf(const GameObject* obj) {
    if (Transform* p = obj->transform_.parent_) return &p->children_;
    return obj->scene_ ? &obj->scene_->roots_ : nullptr;
}

void GameObject::MoveSibling(GameObject* obj, int index) {
    if (SiblingList* list = ListOf(obj)) list->Move(&obj->transform_, index);
}

std::vector<GameObject*> GameObject::AllRoots() {
    std::vector<GameObject*> out = Engine::ActiveScene()->GetRootGameObjects();
    for (GameObject* g : Engine::PersistentScene()->GetRootGameObjects()) out.push_back(g);
    return out;
}

// Searches the active scene before the persistent one, so on equal matches the active scene wins.
// With includeInactive false, an inactive object hides its whole subtree.
template <class F>
GameObject* GameObject::FirstInScenes(F&& pred, bool includeInactive) {
    for (const Scene* scene : {Engine::ActiveScene(), Engine::PersistentScene()})
        for (const Transform* t : scene->roots_.order())
            if (GameObject* g = t->gameObject()->First(pred, includeInactive)) return g;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        // "Canvas/Dialog/bg" splits into the root name "Canvas" and the rest "Dialog/bg", which is
        // looked up from that root's transform.
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        // "/Canvas" names the root itself.
        std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (const Scene* scene : {Engine::ActiveScene(), Engine::PersistentScene()}) {
            for (const Transform* rt : scene->roots_.order()) {
                GameObject* root = rt->gameObject();
                // Several roots may share a name, so a root that fails here or lacks the path does
                // not end the search.
                if (root->name != rootName || !root->activeSelf_) continue;
                Transform* t = root->transform_.Find(rest);
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        }
        return nullptr;
    }
    // Called every frame by some scripts: no list of roots, and the walk ends at the find.
    return FirstInScenes(
        [&](const GameObject* g) { return !g->destroyPending_ && g->name == nameOrPath; }, false);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FirstInScenes([&](const GameObject* g) { return !g->destroyPending_ && g->tag == tag; },
                         false);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : AllRoots())
        root->Visit(
            [&](GameObject* g) {
                if (!g->destroyPending_ && g->tag == tag) out.push_back(g);
            },
            false);
    return out;
}

namespace {

GameObject* CloneTree(const GameObject* src, Transform* parent, CloneMap& map,
                      std::vector<Component*>& copies) {
    // Take the children first: the copy may be going under the original itself.
    std::vector<const GameObject*> kids;
    // If parent is src's own transform, Create adds dst to this very list; reading it afterwards
    // would make the copy clone itself without end.
    for (Transform* child : src->transform().children()) kids.push_back(child->gameObject());
    GameObject* dst = GameObject::Create(src->name, parent);
    map.Add(src, dst);
    dst->tag = src->tag;
    dst->layer = src->layer;
    dst->transform().localPosition = src->transform().localPosition;
    dst->transform().localRotation = src->transform().localRotation;
    dst->transform().localScale = src->transform().localScale;
    // Done before components and children are attached, so they join an object that is already
    // inactive.
    if (!src->activeSelf()) dst->SetActive(false);
    GameObject::CopyComponents(*src, *dst, map, copies);
    for (const GameObject* child : kids) CloneTree(child, &dst->transform(), map, copies);
    return dst;
}

}  // namespace

void GameObject::CopyComponents(const GameObject& src, GameObject& dst, CloneMap& map,
                                std::vector<Component*>& copies) {
    for (size_t i = 0; i < src.components_.size(); ++i) {
        const Component& c = *src.components_[i];
        // A skipped component gets no map entry, so CopyOf returns null for it.
        if (c.destroyPending_) continue;
        auto copy = c.cloner_(c);
        // The cloner returns null for a type without a copy constructor. That component is logged
        // and left out, and the rest of the object is still copied.
        if (!copy) {
            log::Error("Instantiate: a component of " + src.name + " cannot be copied");
            continue;
        }
        // The copy keeps the same cloner, so it can itself be instantiated later.
        Component* raw = dst.Attach(std::move(copy), c.cloner_);
        map.Add(&c, raw);
        copies.push_back(raw);
    }
}

namespace detail {

void RefTracker::RemapAll(const CloneMap& map) {
    // The list is moved out and the global tracker cleared first, so the loop runs over a local
    // list that remapping cannot extend.
    auto refs = std::move(refs_);
    refs_.clear();
    if (g_refTracker == this) g_refTracker = nullptr;
    for (auto& [ref, remap] : refs) remap(ref, map);
}

Object* CopyOf(const CloneMap& map, const Object::Lifetime* original) {
    auto it = map.byLife_.find(original);
    return it == map.byLife_.end() ? nullptr : it->second;
}

}  // namespace detail

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) {
        log::Error("Instantiate: the original is null or destroyed");
        return nullptr;
    }
    // Declared first and so destroyed last: if this is the outermost scope, the copies get Awake
    // and OnEnable only after their Refs are remapped and OnCloned has run.
    Engine::ConstructionScope scope;
    CloneMap map;
    std::vector<Component*> copies;
    GameObject* root = nullptr;
    {
        // Note every Ref the copy constructors make; remap them once all is copied.
        detail::RefTracker tracker;
        // Puts the previous tracker back on every way out, which lets Instantiate calls nest. It
        // is destroyed before tracker, so the global never points at a dead one.
        struct Tracking {
            detail::RefTracker* outer;
            ~Tracking() { detail::g_refTracker = outer; }
        } tracking{std::exchange(detail::g_refTracker, &tracker)};
        root = CloneTree(original, parent, map, copies);
        tracker.RemapAll(map);
    }
    // Waits until the whole tree is remapped, so a component can reach copies made after its own.
    for (Component* c : copies) c->OnCloned(map);
    return root;
}

}  // namespace platform
