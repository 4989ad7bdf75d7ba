#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>

#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace platform {
namespace {

struct Hook {
    Engine::HookId id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};

struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    int requestFrame = 0;
};

struct DelayedDestroy {
    Ref<GameObject> obj;
    Ref<Component> comp;
    double due;
};

struct State {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    // Every live component in creation order, with the calls it takes (a hole is null).
    struct Slot {
        Component* c;
        uint8_t calls;
    };
    std::vector<Slot> registry;
    size_t registryHoles = 0;
    std::vector<Ref<Component>> pendingStart;
    // Lists a frame walks while it refills the original, kept for their capacity.
    std::vector<Ref<Component>> startSpare;
    std::vector<DelayedDestroy> delayedSpare;
    std::vector<Ref<Component>> constructionQueue;
    // Lists the construction rounds walk, kept for their capacity: one for each
    // round in progress (an Awake that instances a template ends a scope of its own
    // while the outer round walks).
    std::vector<std::vector<Ref<Component>>> constructionSpares;
    // Lists of an object's components that activation and destruction walk; they
    // nest (an OnEnable may switch on another object), so one per depth.
    std::deque<std::vector<Ref<Component>>> componentLists;  // a deque: lists stay put
    int componentListsInUse = 0;
    int constructionDepth = 0;
    std::vector<Ref<GameObject>> destroyObjects, destroyObjectsSpare;
    std::vector<Ref<Component>> destroyComponents, destroyComponentsSpare;
    std::vector<DelayedDestroy> delayed;
    std::vector<PendingLoad> loads;
    double fixedAccumulator = 0;
    float maxDelta = 1.0f / 3.0f;
    bool realClock = false;
    double realtime = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

State& S() {
    static State s;
    return s;
}

// A component list of the state's, empty, for as long as it lives: the lists keep
// their room, so switching an object on or off and destroying it copy into memory
// that is already there.
class ComponentList {
  public:
    ComponentList() {
        State& s = S();
        if (static_cast<int>(s.componentLists.size()) == s.componentListsInUse)
            s.componentLists.emplace_back();
        depth_ = s.componentListsInUse++;
    }
    ~ComponentList() {
        State& s = S();
        s.componentLists[static_cast<size_t>(depth_)].clear();
        --s.componentListsInUse;
    }
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;
    std::vector<Ref<Component>>& operator*() const {
        return S().componentLists[static_cast<size_t>(depth_)];
    }

  private:
    int depth_;
};

// Hooks and scene builders belong to the process, not to a game.
// While hooks run, the list stays as it is: a hook added then waits in `added` and
// runs from the next phase on; one removed then is marked (id 0) and skipped, and
// both are settled once the outermost run ends. So a run copies nothing.
struct HookList {
    std::vector<Hook> hooks;  // by order, then by id
    std::vector<Hook> added;
    int running = 0;
    bool removed = false;
};
HookList& Hooks() {
    static HookList hooks;
    return hooks;
}

void InsertHook(std::vector<Hook>& hooks, Hook h) {
    auto it = std::upper_bound(hooks.begin(), hooks.end(), h,
                               [](const Hook& a, const Hook& b) { return a.order < b.order; });
    hooks.insert(it, std::move(h));
}
int& NextHookId() {
    static int id = 1;
    return id;
}
std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
    static std::map<std::string, SceneManager::Builder, std::less<>> b;
    return b;
}

const ClassState::Registrar kReset("platform::Engine", [] { Engine::Teardown(); });

void RunHooks(FramePhase phase) {
    HookList& list = Hooks();
    list.running++;
    // Index walk over a list that only settles after the run (see HookList).
    for (size_t i = 0; i < list.hooks.size(); ++i) {
        const Hook& h = list.hooks[i];
        if (h.phase == phase && h.id != 0) h.fn();
    }
    if (--list.running > 0) return;
    if (list.removed) {
        std::erase_if(list.hooks, [](const Hook& h) { return h.id == 0; });
        list.removed = false;
    }
    for (Hook& h : list.added) InsertHook(list.hooks, std::move(h));
    list.added.clear();
}

}  // namespace

// ---------------- hooks, clock ----------------

Engine::HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> fn, int order) {
    HookId id = NextHookId()++;
    HookList& list = Hooks();
    Hook h{id, phase, order, std::move(fn)};
    if (list.running > 0)
        list.added.push_back(std::move(h));
    else
        InsertHook(list.hooks, std::move(h));
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    if (id == 0) return;
    HookList& list = Hooks();
    std::erase_if(list.added, [&](const Hook& h) { return h.id == id; });
    if (list.running == 0) {
        std::erase_if(list.hooks, [&](const Hook& h) { return h.id == id; });
        return;
    }
    // A running hook may remove itself: its function stays alive until the run ends.
    for (Hook& h : list.hooks) {
        if (h.id == id) {
            h.id = 0;
            list.removed = true;
        }
    }
}

void Engine::UseRealtimeClock(bool real) {
    S().realClock = real;
    S().start = std::chrono::steady_clock::now() -
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(S().realtime));
}

void Engine::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0) S().maxDelta = seconds;
}

Scene* Engine::ActiveScene() {
    return S().active.get();
}
Scene* Engine::PersistentScene() {
    return S().persistent.get();
}

// ---------------- construction ----------------

Engine::ConstructionScope::ConstructionScope() {
    S().constructionDepth++;
}

Engine::ConstructionScope::~ConstructionScope() {
    State& s = S();
    if (--s.constructionDepth > 0) return;
    // Awake/OnEnable of everything built, in creation order. Activating one may
    // build more (a component creating objects in Awake): take the queue in rounds.
    // The lists keep their capacity: instancing a level opens a scope per object.
    while (!s.constructionQueue.empty()) {
        std::vector<Ref<Component>> queue;
        if (!s.constructionSpares.empty()) {
            queue = std::move(s.constructionSpares.back());
            s.constructionSpares.pop_back();
        }
        queue.swap(s.constructionQueue);
        for (auto& r : queue) {
            Component* c = r.get();
            if (c && !c->destroyPending_ && c->owner_->activeInHierarchy()) Activate(c);
        }
        queue.clear();
        s.constructionSpares.push_back(std::move(queue));
    }
}

void Engine::Register(Component* c) {
    c->registryIndex_ = S().registry.size();
    uint8_t calls = c->calls_;
    if (!c->routines_.empty() || !c->invokes_.empty()) calls |= Component::kTimedCalls;
    S().registry.push_back({c, calls});
}

void Engine::OnAttached(Component* c) {
    Register(c);
    if (S().constructionDepth > 0) {
        S().constructionQueue.emplace_back(c);
        return;
    }
    if (c->owner_->activeInHierarchy()) Activate(c);
}

void Engine::Activate(Component* c) {
    Ref<Component> guard(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!guard) return;
    }
    if (c->enabled_ && !c->enableCalled_ && c->owner_->activeInHierarchy() && !c->destroyPending_) {
        c->enableCalled_ = true;
        c->OnEnable();
        if (guard && !c->started_) S().pendingStart.emplace_back(c);
    }
}

void Engine::Deactivate(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
}

void Engine::HierarchyActivationChanged(GameObject* root, bool nowActive) {
    const ComponentList list;
    std::vector<Ref<Component>>& comps = *list;
    root->Visit(
        [&](GameObject* g) {
            if (g->activeInHierarchy() == nowActive || !nowActive)
                for (auto& c : g->components_) comps.emplace_back(c.get());
        },
        true);
    if (nowActive) {
        if (S().constructionDepth > 0) {
            for (auto& r : comps) S().constructionQueue.push_back(r);
            return;
        }
        for (auto& r : comps)
            if (Component* c = r.get(); c && c->owner_->activeInHierarchy()) Activate(c);
    } else {
        for (auto& r : comps) {
            if (Component* c = r.get()) {
                Deactivate(c);
                if (r) r->StopAllCoroutines();
            }
        }
    }
}

// ---------------- destruction ----------------

void Engine::QueueDestroy(GameObject* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    if (delay > 0) {
        S().delayed.push_back({Ref<GameObject>(obj), {}, Time::time() + delay});
        return;
    }
    obj->destroyPending_ = true;
    S().destroyObjects.emplace_back(obj);
}

void Engine::QueueDestroy(Component* c, float delay) {
    if (!c || !c->IsAlive()) return;
    if (delay > 0) {
        S().delayed.push_back({{}, Ref<Component>(c), Time::time() + delay});
        return;
    }
    c->destroyPending_ = true;
    S().destroyComponents.emplace_back(c);
}

void Engine::Unregister(Component* c) {
    auto& reg = S().registry;
    if (c->registryIndex_ < reg.size() && reg[c->registryIndex_].c == c) {
        reg[c->registryIndex_] = {nullptr, 0};
        S().registryHoles++;
    }
}

void Engine::MarkDeadRecursive(GameObject* obj) {
    obj->Visit(
        [](GameObject* g) {
            for (auto& c : g->components()) Unregister(c.get());
        },
        true);
}

std::unique_ptr<GameObject> Engine::Detach(GameObject* obj) {
    SiblingList* list = GameObject::ListOf(obj);
    return list ? list->Remove(obj) : nullptr;
}

void Engine::DestroyNow(Component* c) {
    if (!c || !c->IsAlive()) return;
    Ref<Component> guard(c);
    c->destroyPending_ = true;
    Deactivate(c);
    if (!guard) return;
    if (c->awoken_ && !c->destroyCalled_) {
        c->destroyCalled_ = true;
        c->OnDestroy();
    }
    if (!guard) return;
    c->StopAllCoroutines();
    Unregister(c);
    GameObject* owner = c->owner_;
    auto& comps = owner->components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        if (comps[i].get() == c) {
            auto keep = std::move(comps[i]);
            comps.erase(comps.begin() + static_cast<long>(i));
            keep.reset();
            break;
        }
    }
}

void Engine::DestroyNow(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    Ref<GameObject> guard(obj);
    obj->destroyPending_ = true;
    // Calls first (OnDisable everywhere, then OnDestroy), then free the memory.
    const ComponentList list;
    std::vector<Ref<Component>>& comps = *list;
    obj->Visit(
        [&](GameObject* g) {
            g->destroyPending_ = true;
            for (auto& c : g->components_) comps.emplace_back(c.get());
        },
        true);
    for (auto& r : comps)
        if (Component* c = r.get()) Deactivate(c);
    for (auto& r : comps) {
        if (Component* c = r.get()) {
            c->destroyPending_ = true;
            if (c->awoken_ && !c->destroyCalled_) {
                c->destroyCalled_ = true;
                c->OnDestroy();
            }
        }
    }
    if (!guard) return;
    for (auto& r : comps)
        if (Component* c = r.get()) c->StopAllCoroutines();
    if (obj->recycler_ && !obj->transform_.parent()) {
        Retire(obj);
        return;
    }
    MarkDeadRecursive(obj);
    Detach(obj).reset();
}

void Engine::SetRecycler(GameObject* root, ObjectRecycler* recycler) {
    if (root && !root->transform_.parent()) root->recycler_ = recycler;
}

void Engine::Retire(GameObject* obj) {
    obj->Visit(
        [](GameObject* g) {
            for (auto& c : g->components_) {
                Unregister(c.get());
                c->routines_.clear();
                c->invokes_.clear();
                c->awoken_ = c->enableCalled_ = c->started_ = false;
                c->destroyPending_ = c->destroyCalled_ = false;
                c->Renew();
            }
            g->destroyPending_ = false;
            g->Renew();
        },
        true);
    obj->activeSelf_ = false;
    ObjectRecycler* recycler = obj->recycler_;
    if (std::unique_ptr<GameObject> owned = Detach(obj)) {
        obj->scene_ = nullptr;
        recycler->Keep(std::move(owned));
    }
}

GameObject* Engine::Revive(std::unique_ptr<GameObject> obj) {
    if (!obj || obj->scene_ || obj->transform_.parent()) return nullptr;
    GameObject* raw = obj.get();
    Scene* scene = ActiveScene();
    raw->scene_ = scene;
    scene->roots_.Add(std::move(obj));
    raw->Visit(
        [](GameObject* g) {
            for (auto& c : g->components_) Register(c.get());
        },
        true);
    raw->SetActive(true);
    return raw;
}

void Engine::Teardown() {
    auto& s = S();
    // Free without calls: objects may refer to class state that is being reset.
    s.registry.clear();
    s.registryHoles = 0;
    s.pendingStart.clear();
    s.startSpare.clear();
    s.delayedSpare.clear();
    s.constructionQueue.clear();
    s.constructionSpares.clear();
    s.destroyObjects.clear();
    s.destroyComponents.clear();
    s.destroyObjectsSpare.clear();
    s.destroyComponentsSpare.clear();
    s.delayed.clear();
    s.loads.clear();
    s.active = std::make_unique<Scene>("Untitled");
    s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    s.fixedAccumulator = 0;
    s.realtime = 0;
    s.realClock = false;
    Time::Reset();
}

int Engine::LiveComponentCount() {
    return static_cast<int>(S().registry.size() - S().registryHoles);
}

int Engine::LiveObjectCount() {
    return GameObject::LiveCount();
}

// ---------------- scenes ----------------

void SceneManager::RegisterScene(std::string name, Builder builder) {
    Builders()[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return Builders().count(name) > 0;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        log::Error("SceneManager: no scene named " + std::string(name));
        return;
    }
    S().loads.push_back({std::string(name), nullptr, Time::frameCount()});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        log::Error("SceneManager: no scene named " + std::string(name));
        op->isDone = true;
        return op;
    }
    S().loads.push_back({std::string(name), op, Time::frameCount()});
    return op;
}

std::string SceneManager::GetActiveSceneName() {
    return S().active->name();
}
Scene* SceneManager::GetActiveScene() {
    return S().active.get();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t : roots_.order()) out.push_back(t->gameObject());
    return out;
}

void Engine::ProcessLoads() {
    auto& loads = S().loads;
    if (loads.empty()) return;
    // Only the first request can activate; a later one waits behind it.
    PendingLoad& first = loads.front();
    if (first.op) {
        if (Time::frameCount() > first.requestFrame) first.op->progress = 0.9f;
        if (!first.op->allowSceneActivation || Time::frameCount() <= first.requestFrame) return;
    }
    PendingLoad load = std::move(first);
    loads.erase(loads.begin());

    // Unload the active scene: its roots get their OnDisable/OnDestroy. In rounds:
    // an OnDestroy may create objects in the scene, which must go through the same
    // calls (freeing them with the scene would leave them in the registry).
    while (!S().active->roots_.empty()) {
        std::vector<Ref<GameObject>> roots;
        for (Transform* t : S().active->roots_.order()) roots.emplace_back(t->gameObject());
        for (auto& r : roots)
            if (r) DestroyNow(r.get());
    }
    S().active = std::make_unique<Scene>(load.name);
    {
        ConstructionScope scope;
        auto it = Builders().find(load.name);
        if (it != Builders().end()) it->second();
    }
    log::Info("Scene " + load.name + " is active");
    if (load.op) {
        load.op->progress = 1;
        load.op->isDone = true;
        if (load.op->completed) load.op->completed();
    }
}

// ---------------- frame ----------------

void Engine::RunStarts() {
    auto& s = S();
    if (s.pendingStart.empty()) return;
    // Walk the list while a spare one takes what keeps waiting; both keep their
    // capacity from frame to frame. (A nested call finds no spare and makes one.)
    std::vector<Ref<Component>> pending = std::move(s.startSpare);
    pending.clear();
    pending.swap(s.pendingStart);
    for (auto& r : pending) {
        Component* c = r.get();
        if (!c || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            s.pendingStart.push_back(r);  // starts when first enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    pending.clear();
    s.startSpare = std::move(pending);
}

namespace {

// The live components that take a call (Component::kUpdate, ...), in creation order.
// Components added meanwhile wait for the next walk; the flags are read from the
// registry, so components without the call are not touched at all.
template <class F>
void ForEachLive(uint8_t call, F&& f) {
    auto& reg = S().registry;
    size_t n = reg.size();
    for (size_t i = 0; i < n; ++i) {
        const auto slot = reg[i];
        if (slot.c && (slot.calls & call)) f(slot.c);
    }
}

}  // namespace

void Engine::TimedCallsBegan(Component* c) {
    auto& reg = S().registry;
    if (c->registryIndex_ < reg.size() && reg[c->registryIndex_].c == c)
        reg[c->registryIndex_].calls |= Component::kTimedCalls;
}

void Engine::TimedCallsEnded(Component* c) {
    auto& reg = S().registry;
    if (c->registryIndex_ < reg.size() && reg[c->registryIndex_].c == c)
        reg[c->registryIndex_].calls &= static_cast<uint8_t>(~Component::kTimedCalls);
}

void Engine::Compact() {
    auto& s = S();
    if (s.registryHoles < 64 || s.registryHoles * 4 < s.registry.size()) return;
    std::erase_if(s.registry, [](const State::Slot& slot) { return !slot.c; });
    s.registryHoles = 0;
    for (size_t i = 0; i < s.registry.size(); ++i) s.registry[i].c->registryIndex_ = i;
}

void Engine::Step(float dt) {
    auto& s = S();
    if (dt < 0) dt = 0;
    if (s.realClock) {
        s.realtime =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    } else {
        s.realtime += dt;
    }
    Time::BeginFrame(dt, s.realtime);

    RunHooks(FramePhase::Input);

    // Fixed steps on scaled time, capped so a long frame cannot spiral.
    s.fixedAccumulator += std::min(dt * Time::timeScale(), s.maxDelta);
    float fixed = Time::fixedDeltaTime();
    while (s.fixedAccumulator + 1e-7 >= fixed) {
        s.fixedAccumulator -= fixed;
        Time::SetFixedStep(true);
        RunStarts();
        ForEachLive(Component::kFixedUpdate, [](Component* c) {
            if (c->started_ && c->enableCalled_ && !c->destroyPending_) c->FixedUpdate();
        });
        RunHooks(FramePhase::FixedStep);
        Time::SetFixedStep(false);
    }

    RunHooks(FramePhase::BeforeUpdate);

    RunStarts();
    ForEachLive(Component::kUpdate, [](Component* c) {
        if (c->started_ && c->enableCalled_ && !c->destroyPending_) c->Update();
    });

    // Only components that hold routines or timed calls are visited.
    ForEachLive(Component::kTimedCalls, [](Component* c) {
        if (!c->destroyPending_ && c->owner_->activeInHierarchy()) {
            Ref<Component> guard(c);
            c->StepRoutines();
            if (guard) c->StepInvokes();
            if (guard && c->routines_.empty() && c->invokes_.empty()) TimedCallsEnded(c);
        }
    });

    ForEachLive(Component::kLateUpdate, [](Component* c) {
        if (c->started_ && c->enableCalled_ && !c->destroyPending_) c->LateUpdate();
    });
    RunHooks(FramePhase::AfterLateUpdate);

    // Delayed destroys that are due join this frame's queue.
    double now = Time::time();
    std::vector<DelayedDestroy> delayed = std::move(s.delayedSpare);
    delayed.clear();
    delayed.swap(s.delayed);
    for (auto& d : delayed) {
        if (d.due > now) {
            s.delayed.push_back(std::move(d));
        } else if (d.obj) {
            QueueDestroy(d.obj.get(), 0);
        } else if (d.comp) {
            QueueDestroy(d.comp.get(), 0);
        }
    }
    delayed.clear();
    s.delayedSpare = std::move(delayed);
    // Destruction, in rounds: OnDestroy may destroy more. The queues trade places
    // with spare lists, so both keep their room from frame to frame.
    while (!s.destroyComponents.empty() || !s.destroyObjects.empty()) {
        std::vector<Ref<Component>> comps = std::move(s.destroyComponentsSpare);
        comps.clear();
        comps.swap(s.destroyComponents);
        for (auto& r : comps)
            if (r) DestroyNow(r.get());
        comps.clear();
        s.destroyComponentsSpare = std::move(comps);
        std::vector<Ref<GameObject>> objs = std::move(s.destroyObjectsSpare);
        objs.clear();
        objs.swap(s.destroyObjects);
        for (auto& r : objs)
            if (r) DestroyNow(r.get());
        objs.clear();
        s.destroyObjectsSpare = std::move(objs);
    }
    ProcessLoads();
    Compact();

    RunHooks(FramePhase::Render);
    Time::EndFrame();
}

// ---------------- free functions ----------------

void Destroy(GameObject* obj, float delay) {
    Engine::QueueDestroy(obj, delay);
}
void Destroy(Component* c, float delay) {
    Engine::QueueDestroy(c, delay);
}
void DestroyImmediate(GameObject* obj) {
    Engine::DestroyNow(obj);
}
void DestroyImmediate(Component* c) {
    Engine::DestroyNow(c);
}

void DontDestroyOnLoad(GameObject* obj) {
    Engine::MakePersistent(obj);
}

void Engine::MakePersistent(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    // Only a root can survive on its own; a child goes with its root.
    GameObject* root = obj;
    while (root->transform().parent()) root = root->transform().parent()->gameObject();
    Scene* from = root->scene_;
    Scene* to = PersistentScene();
    if (from == to || !from) return;
    auto owned = Detach(root);
    if (!owned) return;
    root->scene_ = to;
    to->roots_.Add(std::move(owned));
}

}  // namespace platform
