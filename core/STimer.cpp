/*
 * Runs callbacks at intervals from a linked list that Update walks from head to tail, with a map
 * beside it to find timers by key. While the walk is on, _isLocked makes SetTimer park new nodes
 * in _delayAddList and makes RemoveNode leave a removed node's own links in place, so a callback
 * can set, remove or clear timers. Parked nodes join the list after the walk.
 */
#include "core/STimer.h"

namespace core {

STimer::~STimer() {
    Clear();
}

std::shared_ptr<STimer::TimerNode> STimer::Lookup(const std::string& key) const {
    // An empty key never matches, so each SetTimer without a key makes a new timer, which ends
    // only by its run count or by Clear.
    if (key.empty()) return nullptr;
    auto it = _timers.find(key);
    return it == _timers.end() ? nullptr : it->second;
}

void STimer::Append(const std::shared_ptr<TimerNode>& node) {
    node->_next = nullptr;
    node->_prev = _tail;
    if (_tail) {
        _tail->_next = node;
    } else {
        _head = node;
    }
    // _tail and _prev are plain pointers; ownership runs forward from _head through _next.
    _tail = node.get();
    _count++;
}

void STimer::SetTimer(float interval, Listener callback, const std::string& key, int runCount) {
    std::shared_ptr<TimerNode> node = Lookup(key);
    if (!node) {
        node = std::make_shared<TimerNode>();
        if (!key.empty()) {
            node->_key = key;
            node->_hasKey = true;
            _timers[key] = node;
        }
        if (_isLocked) {
            node->_tagToAdd = true;
            _delayAddList.push_back(node);
        } else {
            Append(node);
        }
    }
    // Setting a known key restarts that timer in its place in the list. _running is not touched,
    // so a paused timer stays paused until it is resumed.
    node->_listener = std::move(callback);
    node->_interval = interval;
    node->_runCount = runCount;
    node->_passTime = 0;
    node->_runIndex = 0;
    node->_disposed = false;
}

void STimer::RemoveTimer(const std::string& key) {
    auto node = Lookup(key);
    if (!node) return;
    // A node parked during an update has no links and is neither head nor tail. It is only marked
    // disposed here, and the end of Update then skips it.
    bool inList = node->_prev || node->_next || _head == node || _tail == node.get();
    if (inList) {
        RemoveNode(node.get());
    } else {
        _timers.erase(key);
        node->_tagToAdd = false;
        node->_disposed = true;
    }
}

void STimer::PauseTimerByKey(const std::string& key) {
    if (auto n = Lookup(key)) n->_running = false;
}
void STimer::ResumeTimerByKey(const std::string& key) {
    if (auto n = Lookup(key)) n->_running = true;
}
void STimer::ReClock(const std::string& key) {
    if (auto n = Lookup(key)) n->_passTime = 0;
}
void STimer::CallTimer(const std::string& key) {
    // Makes the timer due at the next Update that steps it; the callback is not run from here.
    if (auto n = Lookup(key)) n->_passTime = n->_interval;
}
void STimer::SetInterval(const std::string& key, float v) {
    if (auto n = Lookup(key)) n->_interval = v;
}
void STimer::SetPassTime(const std::string& key, float v) {
    if (auto n = Lookup(key)) n->_passTime = v;
}
float STimer::GetPassTime(const std::string& key) const {
    auto n = Lookup(key);
    return n ? n->_passTime : 0;
}
float STimer::GetLeftTime(const std::string& key) const {
    auto n = Lookup(key);
    // An unknown key gives 0, the same as a timer that is just due; HasTimer tells them apart.
    return n ? n->_interval - n->_passTime : 0;
}
int STimer::GetRunIndex(const std::string& key) const {
    auto n = Lookup(key);
    return n ? n->_runIndex : 0;
}
bool STimer::HasTimer(const std::string& key) const {
    auto n = Lookup(key);
    return n && !n->_disposed;
}

void STimer::Clear() {
    std::shared_ptr<TimerNode> node = _head;
    while (node) {
        std::shared_ptr<TimerNode> next = node->_next;
        node->_disposed = true;
        node->_listener = nullptr;
        // Cutting each link in turn frees the nodes one by one instead of in a nested chain, and
        // ends a walk that is standing on one of them.
        node->_next = nullptr;
        node->_prev = nullptr;
        node = std::move(next);
    }
    // Timers set earlier in the update that is running now go too: they would
    // otherwise join the list at its end with their keys already forgotten.
    for (auto& queued : _delayAddList) {
        queued->_disposed = true;
        queued->_tagToAdd = false;
        queued->_listener = nullptr;
    }
    _delayAddList.clear();
    _head = nullptr;
    _tail = nullptr;
    _timers.clear();
    _count = 0;
}

void STimer::RemoveNode(TimerNode* node) {
    if (node->_disposed) return;
    node->_tagToAdd = false;
    // Keep the node alive while it is unlinked.
    std::shared_ptr<TimerNode> self =
        node->_prev ? node->_prev->_next : (_head.get() == node ? _head : nullptr);
    if (node->_prev) {
        node->_prev->_next = node->_next;
    } else if (_head.get() == node) {
        _head = node->_next;
    }
    if (node->_next) {
        node->_next->_prev = node->_prev;
    } else if (_tail == node) {
        _tail = node->_prev;
    }
    if (node->_hasKey) {
        auto it = _timers.find(node->_key);
        // The entry is erased only if it still points to this node, so another timer under the
        // same key is kept.
        if (it != _timers.end() && it->second.get() == node) _timers.erase(it);
    }
    node->_listener = nullptr;
    node->_disposed = true;
    // During a walk the removed node may be the one Update stands on, which still needs its _next
    // to go on; Update cuts the links afterwards.
    if (!_isLocked) {
        node->_next = nullptr;
        node->_prev = nullptr;
    }
    _count--;
}

void STimer::Step(const std::shared_ptr<TimerNode>& node, float delta) {
    if (!node->_running || node->_disposed) return;
    float before = node->_passTime;
    node->_passTime += delta;
    if (node->_passTime < node->_interval) return;
    // A timer with interval 0 skips the first step that adds time and fires from the next one on,
    // once per update.
    if (node->_interval <= 0 && before <= 0) return;
    // The surplus is carried over: with interval 1 and steps of 0.4, the third step reaches 1.2,
    // fires and leaves 0.2. One step fires at most once, so after a step of 2.5 the remaining 1.5
    // fires on the next update.
    node->_passTime -= node->_interval;
    node->_runIndex++;
    // Copied because RemoveNode, or a Clear from inside the callback, empties the node's listener.
    Listener listener = node->_listener;
    // The last run removes the timer before calling it, so the callback can set a new timer under
    // the same key without losing it afterwards.
    if (node->_runCount >= 1 && node->_runIndex >= node->_runCount) RemoveNode(node.get());
    if (listener) listener();
}

void STimer::Update(float delta) {
    if (_count < 1) return;
    _isLocked = true;
    std::shared_ptr<TimerNode> node = _head;
    while (node) {
        Step(node, delta);
        // Read after Step, so changes the callback made to the list are seen.
        std::shared_ptr<TimerNode> next = node->_next;
        if (node->_disposed) {
            node->_next = nullptr;
            node->_prev = nullptr;
        }
        node = std::move(next);
    }
    _isLocked = false;
    auto queued = std::move(_delayAddList);
    _delayAddList.clear();
    // Timers set during the walk count from the next Update; those removed or cleared since then
    // are left out.
    for (auto& n : queued)
        if (!n->_disposed && n->_tagToAdd) {
            n->_tagToAdd = false;
            Append(n);
        }
}

}  // namespace core
