#pragma once
// Sending an event to the handlers of a game object (EventSystem's tool; also
// usable by controls that forward events).

#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/EventInterfaces.h"

namespace platform {

class ExecuteEvents {
  public:
    // Whether the object has an active and enabled component with interface I.
    template <class I>
    static bool CanHandle(const GameObject* obj) {
        if (!obj || !obj->activeInHierarchy()) return false;
        for (auto& c : obj->components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
        return false;
    }

    // Calls fn on every handler of the object; false when it has none. Safe when
    // a handler destroys or deactivates things: each one is checked before its call.
    template <class I>
    static bool Execute(GameObject* obj, const std::function<void(I&)>& fn) {
        if (!CanHandle<I>(obj)) return false;
        std::vector<Ref<Component>> handlers;
        for (auto& c : obj->components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
                handlers.emplace_back(c.get());
        for (auto& h : handlers)
            if (h && h->isActiveAndEnabled()) fn(*dynamic_cast<I*>(h.get()));
        return true;
    }

    // The first object from obj up through its parents that can handle I; nullptr if none.
    template <class I>
    static GameObject* GetEventHandler(GameObject* obj) {
        for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
            if (CanHandle<I>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Executes on GetEventHandler<I>(obj); returns the object that handled it.
    template <class I>
    static GameObject* ExecuteHierarchy(GameObject* obj, const std::function<void(I&)>& fn) {
        GameObject* h = GetEventHandler<I>(obj);
        if (h) Execute<I>(h, fn);
        return h;
    }
};

}  // namespace platform
