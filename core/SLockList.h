#pragma once
// Keyed listeners grouped by event and by owner, safe against changes while a
// list is being walked:
// - a node removed during a walk is skipped if the walk has not reached it yet;
//   an unlinked node keeps its own next, so a walk standing on it goes on;
// - a node added during a walk is appended at the tail and reached by that walk,
//   unless the walk is calling the last node (whose next was already read);
// - a Call that arrives while its event's list is being walked waits in a queue
//   and runs right after the blocking walk, in arrival order;
// - a listener that throws ends the walk of its event (the exception goes on to
//   the caller of Call) and unlocks it; calls waiting for that walk run after the
//   next Call that completes.
// The locks are re-entrancy guards, not thread locks: main thread only.
//
// Event types are small non-negative integers (enumerations); a negative value
// is ignored with no effect.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace core {

template <class TEvent, class TCallback>
class SLockList {
  public:
    struct EventNode {
        std::shared_ptr<EventNode> next;
        std::weak_ptr<EventNode> prev;
        const void* objKey = nullptr;
        TEvent eventType{};
        TCallback callback{};
        bool hasCallback = false;
    };
    struct EventLinkList {
        std::shared_ptr<EventNode> head, tail;
        int count = 0;
        bool isLock = false;
    };
    struct DelayEventNode {
        TEvent eventType;
        std::function<void(TCallback&)> action;
    };

    void Add(const void* objKey, TEvent eventType, TCallback callback) {
        int i = static_cast<int>(eventType);
        if (i < 0) return;
        while (static_cast<int>(callbackLinkList.size()) <= i) callbackLinkList.emplace_back();
        auto node = std::make_shared<EventNode>();
        node->callback = std::move(callback);
        node->hasCallback = true;
        node->objKey = objKey;
        node->eventType = eventType;
        EventLinkList& list = callbackLinkList[i];
        if (list.tail) {
            node->prev = list.tail;
            list.tail->next = node;
            list.tail = node;
        } else {
            list.head = list.tail = node;
        }
        list.count++;
        items[objKey].push_back(node);
    }

    void Remove(const void* objKey) {
        auto it = items.find(objKey);
        if (it == items.end()) return;
        for (auto& node : it->second) {
            Unlink(node);
            node->objKey = nullptr;
            node->callback = TCallback{};
            node->hasCallback = false;
        }
        items.erase(it);
    }

    // Walks every listener of the event to the end (the list is locked meanwhile).
    template <class F>
    void ForEach(TEvent eventType, F&& f) {
        int i = static_cast<int>(eventType);
        if (i < 0 || i >= static_cast<int>(callbackLinkList.size())) return;
        callbackLinkList[i].isLock = true;
        // Unlocked however the walk ends: a listener that throws must not leave the
        // event locked, with every later Call of it queued for good. By index, since
        // a listener adding to a higher event may move the lists.
        struct Unlock {
            std::vector<EventLinkList>& lists;
            int i;
            ~Unlock() { lists[i].isLock = false; }
        } unlock{callbackLinkList, i};
        std::shared_ptr<EventNode> node = callbackLinkList[i].head;
        while (node) {
            std::shared_ptr<EventNode> next = node->next;
            if (node->hasCallback) {
                // A copy: a listener that removes its owner clears node->callback
                // while it is still running.
                TCallback callback = node->callback;
                f(callback);
            }
            node = std::move(next);
        }
    }

    void Call(TEvent eventType, std::function<void(TCallback&)> action) {
        int i = static_cast<int>(eventType);
        if (i < 0 || i >= static_cast<int>(callbackLinkList.size())) return;
        if (callbackLinkList[i].isLock) {
            delayEventList.push_back({eventType, std::move(action)});
            return;
        }
        ForEach(eventType, [&](TCallback& cb) { action(cb); });
        CheckDelayEvent();
    }

    // Runs the waiting calls whose walk has ended, in arrival order. A call still
    // blocked stays queued for the walk that blocks it: taking it out here would
    // only queue it again, for ever.
    void CheckDelayEvent() {
        for (;;) {
            auto it =
                std::find_if(delayEventList.begin(), delayEventList.end(),
                             [this](const DelayEventNode& d) { return !IsLocked(d.eventType); });
            if (it == delayEventList.end()) return;
            DelayEventNode d = std::move(*it);
            delayEventList.erase(it);
            Call(d.eventType, std::move(d.action));
        }
    }

    int Count(TEvent eventType) const {
        int i = static_cast<int>(eventType);
        if (i < 0 || i >= static_cast<int>(callbackLinkList.size())) return 0;
        return callbackLinkList[i].count;
    }

    std::vector<EventLinkList> callbackLinkList;
    std::map<const void*, std::vector<std::shared_ptr<EventNode>>> items;
    std::deque<DelayEventNode> delayEventList;

  private:
    bool IsLocked(TEvent eventType) const {
        int i = static_cast<int>(eventType);
        return i >= 0 && i < static_cast<int>(callbackLinkList.size()) &&
               callbackLinkList[i].isLock;
    }

    void Unlink(const std::shared_ptr<EventNode>& node) {
        int i = static_cast<int>(node->eventType);
        if (i < 0 || i >= static_cast<int>(callbackLinkList.size())) return;
        EventLinkList& list = callbackLinkList[i];
        std::shared_ptr<EventNode> prev = node->prev.lock();
        if (!prev && list.head != node) return;  // not linked any more
        if (prev) {
            prev->next = node->next;
        } else {
            list.head = node->next;
        }
        if (node->next) {
            node->next->prev = prev;
        } else {
            list.tail = prev;
        }
        node->prev.reset();  // its next stays, for a walk standing on it
        list.count--;
    }
};

}  // namespace core
