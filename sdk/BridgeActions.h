#pragma once
// The eleven callback lists of a bridge, one per SdkAction type, in the order
// added. Changed on the main thread; the native side may walk them from its own
// thread, so walks take a snapshot (under a lock) and call outside it.

#include <algorithm>
#include <mutex>
#include <tuple>
#include <vector>

#include "sdk/SdkAction.h"

namespace sdk {

class BridgeActions {
  public:
    template <class A>
    void Add(const A& action) {
        std::lock_guard lock(mutex_);
        std::get<std::vector<A>>(lists_).push_back(action);
    }
    // Removes the first equal entry, if any.
    template <class A>
    void Remove(const A& action) {
        std::lock_guard lock(mutex_);
        auto& list = std::get<std::vector<A>>(lists_);
        auto it = std::find(list.begin(), list.end(), action);
        if (it != list.end()) list.erase(it);
    }
    template <class A>
    std::vector<A> Snapshot() const {
        std::lock_guard lock(mutex_);
        return std::get<std::vector<A>>(lists_);
    }

  private:
    mutable std::mutex mutex_;
    std::tuple<std::vector<OnAction>, std::vector<DoAction>, std::vector<IsAction>,
               std::vector<JumpAction>, std::vector<SetAction>, std::vector<GetIntAction>,
               std::vector<GetStringAction>, std::vector<GetLongAction>,
               std::vector<GetFloatAction>, std::vector<GetDoubleAction>,
               std::vector<GetObjectAction>>
        lists_;
};

}  // namespace sdk
