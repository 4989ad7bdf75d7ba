#pragma once
// The engine loop. One frame, Engine::Step(dt), runs in this fixed order:
//
//   1. Input hooks
//   2. fixed steps (as many as the accumulated scaled time holds, 0.02 s each):
//        pending Start, FixedUpdate, FixedStep hooks (physics, contacts)
//   3. BeforeUpdate hooks (HTTP, main-thread queue: services polled per frame)
//   4. pending Start, Update
//   5. routines and timed calls (Invoke)
//   6. LateUpdate, AfterLateUpdate hooks
//   7. due delayed destroys, destruction, scene activation
//   8. Render hooks
//
// Components are called in creation order: in each of FixedUpdate, Update, the
// routine step and LateUpdate, every component runs in the order it was added
// (AddComponent, or copied by Instantiate), whatever object it sits on and
// wherever that object moves in the hierarchy; destroying others does not change
// it. Start runs in the order components became enabled. Scenes rely on this: the
// battle scene creates the controller before the hero and the camera, so the hero
// has moved when the camera follows it.
//
// Edits of the tree during a walk are safe: components added during a phase get
// their calls from the next phase on; destruction is queued to step 7.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"

namespace platform {

class Component;
class GameObject;
class Scene;
class Transform;

enum class FramePhase { Input, FixedStep, BeforeUpdate, AfterLateUpdate, Render };

// Takes back the objects it recycles (see Engine::SetRecycler).
class ObjectRecycler {
  public:
    virtual ~ObjectRecycler() = default;
    // obj is inactive and in no scene; the recycler owns it now.
    virtual void Keep(std::unique_ptr<GameObject> obj) = 0;
};

class Engine {
  public:
    // Runs one frame of dt unscaled seconds. Usually 1/60.
    static void Step(float dt);
    // Whether realtimeSinceStartup follows the monotonic clock (interactive play)
    // or the sum of the stepped deltas (default: tests and headless runs replay).
    static void UseRealtimeClock(bool real);
    // The largest scaled time one frame may feed the fixed steps. Usually 1/3 s.
    static void SetMaximumDeltaTime(float seconds);

    using HookId = int;
    // Services polled once per frame register here; lower order runs first.
    // Hooks survive ClassState resets (services register once per process).
    static HookId AddFrameHook(FramePhase phase, std::function<void()> fn, int order = 0);
    static void RemoveFrameHook(HookId id);

    // While alive, new components get Awake/OnEnable only when the outermost scope
    // ends. Scene and template builders run inside one.
    class ConstructionScope {
      public:
        ConstructionScope();
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;
    };

    // Objects made again and again (spell objects, shots) can be recycled. Destroying
    // a root that has a recycler runs every call destruction runs (OnDisable, then
    // OnDestroy), ends its routines and timed calls and makes every Ref to it or to
    // its components read null, as for any destroyed object; then, instead of being
    // freed, the object goes to recycler->Keep, inactive and out of its scene. Revive
    // puts such an object back in the active scene as a new one: it is switched on
    // (inside a construction scope, when the scope ends) and gets Awake, OnEnable and
    // Start again, and its components take their frame calls after every component
    // made before. Fields keep what they held: whoever revives an object sets them.
    // Teardown frees recycled objects still in scenes like any other.
    static void SetRecycler(GameObject* root, ObjectRecycler* recycler);
    static GameObject* Revive(std::unique_ptr<GameObject> obj);

    // Destroys every object at once without calling them (a fresh process state).
    static void Teardown();
    // What is alive now: components the engine calls, and game objects in memory
    // (in any scene, kept across scene changes, or not yet freed). A scene change
    // that leaves nothing behind brings both back to the same numbers each time
    // the same scene is shown again.
    static int LiveComponentCount();
    static int LiveObjectCount();

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend void DontDestroyOnLoad(GameObject*);

    static Scene* ActiveScene();
    static Scene* PersistentScene();
    static void Register(Component* c);
    static void OnAttached(Component* c);
    static void Activate(Component* c);
    static void Deactivate(Component* c);
    static void HierarchyActivationChanged(GameObject* root, bool nowActive);
    static void QueueDestroy(GameObject* obj, float delay);
    static void QueueDestroy(Component* c, float delay);
    static void DestroyNow(GameObject* obj);
    static void DestroyNow(Component* c);
    static void ProcessLoads();
    static void MakePersistent(GameObject* obj);
    static void RunStarts();
    static void Compact();
    static void Unregister(Component* c);
    // A component's first routine or timed call, and the end of its last one.
    static void TimedCallsBegan(Component* c);
    static void TimedCallsEnded(Component* c);
    static void MarkDeadRecursive(GameObject* obj);
    // The end of DestroyNow for an object with a recycler.
    static void Retire(GameObject* obj);
    // Takes obj out of its parent's children or its scene's roots, in constant time.
    static std::unique_ptr<GameObject> Detach(GameObject* obj);
};

}  // namespace platform
