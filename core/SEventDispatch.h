#pragma once
// Keyed event listeners: callbacks without arguments and callbacks taking an
// argument array, registered per owner key and removed by owner.
//
// EmitEvent with a non-empty argument array calls only the with-arguments
// listeners of the event; without arguments only the plain ones.

#include <any>
#include <functional>
#include <vector>

#include "core/SLockList.h"

namespace core {

using EventArgs = std::vector<std::any>;

template <class TEvent>
class SEventDispatch {
  public:
    using Callback = std::function<void()>;
    using ArgsCallback = std::function<void(const EventArgs&)>;

    void Add(const void* objKey, TEvent eventType, Callback cb) {
        items.Add(objKey, eventType, std::move(cb));
    }
    void Add(const void* objKey, TEvent eventType, ArgsCallback cb) {
        itemsArgs.Add(objKey, eventType, std::move(cb));
    }
    void Remove(const void* objKey) {
        items.Remove(objKey);
        itemsArgs.Remove(objKey);
    }
    void EmitEvent(TEvent eventType, const EventArgs& args = {}) {
        if (!args.empty()) {
            itemsArgs.Call(eventType, [args](ArgsCallback& cb) {
                if (cb) cb(args);
            });
            return;
        }
        items.Call(eventType, [](Callback& cb) {
            if (cb) cb();
        });
    }

    SLockList<TEvent, Callback> items;
    SLockList<TEvent, ArgsCallback> itemsArgs;
};

// Reads argument i of an event as T, or the default when absent or of another type.
template <class T>
T TryGetArgs(const EventArgs& args, size_t index, T def = T{}) {
    if (index >= args.size()) return def;
    if (const T* v = std::any_cast<T>(&args[index])) return *v;
    return def;
}

}  // namespace core
