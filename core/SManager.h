#pragma once
// One lazily created component per type, on its own object that survives scene
// changes: SManager<SPlayer>::instance().

#include <string>

#include "platform/engine/GameObject.h"

namespace core {

std::string ShortTypeName(const char* mangled);

template <class T>
class SManager {
  public:
    static T* instance() {
        if (T* live = instance_.get()) return live;
        auto* go = platform::GameObject::Create(ShortTypeName(typeid(T).name()));
        platform::DontDestroyOnLoad(go);
        T* t = go->AddComponent<T>();
        instance_ = platform::Ref<T>(t);
        return t;
    }
    static bool HasInstance() { return static_cast<bool>(instance_); }

  private:
    // A Ref: reads null once the engine destroys the object (a reset, a teardown).
    static inline platform::Ref<T> instance_;
};

}  // namespace core
