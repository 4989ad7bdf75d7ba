/*
 * Runs a component's coroutines and delayed calls, and decides whether it counts as active.
 * StartCoroutine and the Invoke methods append to two lists, which StepRoutines and StepInvokes
 * walk; code called from a walk may append, cancel or destroy the component itself. So stopping
 * only marks entries, removal waits for the end of a walk, and a Ref guard is checked after user
 * code has run, before members are touched again. Engine is told when an entry is about to join
 * two empty lists.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace platform {
namespace {
uint64_t g_nextRoutineId = 1;
}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyPending_;
}

// Before Awake, or without an owner, only the flag is stored. Enabling under an inactive object
// also stops there, while disabling an awoken component reaches Engine::Deactivate either way.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !awoken_) return;
    if (enabled) {
        if (owner_->activeInHierarchy()) Engine::Activate(this);
    } else {
        Engine::Deactivate(this);
    }
}

// An empty handle means nothing ran; a routine that finishes in its first part still returns a
// nonzero id, though nothing is stored.
RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!owner_ || !owner_->activeInHierarchy() || destroyPending_) return {};
    uint64_t id = g_nextRoutineId++;
    Ref<Component> guard(this);
    // First part at once; keep it only when it waits for something.
    if (!routine.Resume()) return {id};
    if (!guard) return {id};
    if (routines_.empty() && invokes_.empty()) Engine::TimedCallsBegan(this);
    routines_.push_back({id, std::move(routine)});
    return {id};
}

void Component::StopCoroutine(RoutineHandle handle) {
    for (auto& r : routines_)
        if (r.id == handle.id) r.id = 0;  // swept after the walk
}

void Component::StopAllCoroutines() {
    for (auto& r : routines_) r.id = 0;
}

void Component::StepRoutines() {
    if (routines_.empty()) return;
    Ref<Component> guard(this);
    // Index walk: a routine may start (append) or stop routines while it runs.
    size_t n = routines_.size();
    // Routines started during the walk lie past n and wait for the next step.
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i].id == 0) continue;
        if (!routines_[i].routine.Ready()) continue;
        // Move out while it runs so appends cannot move the frame under it.
        Routine running = std::move(routines_[i].routine);
        uint64_t id = routines_[i].id;
        bool alive = running.Resume();
        if (!guard) return;
        // If the routine was stopped while it ran, its id is now 0 and no longer matches, so it is
        // dropped instead of put back.
        if (i < routines_.size() && routines_[i].id == id) {
            if (alive) {
                routines_[i].routine = std::move(running);
            } else {
                routines_[i].id = 0;
            }
        }
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(),
                       [](const RunningRoutine& r) { return r.id == 0 || r.routine.done(); }),
        routines_.end());
}

void Component::Invoke(std::string key, std::function<void()> fn, float delay) {
    if (routines_.empty() && invokes_.empty()) Engine::TimedCallsBegan(this);
    // An interval of -1 marks a single call; a negative delay counts as 0.
    invokes_.push_back({std::move(key), std::move(fn), Time::time() + std::max(0.0f, delay), -1});
}

void Component::InvokeRepeating(std::string key, std::function<void()> fn, float delay,
                                float interval) {
    if (routines_.empty() && invokes_.empty()) Engine::TimedCallsBegan(this);
    invokes_.push_back({std::move(key), std::move(fn), Time::time() + std::max(0.0f, delay),
                        std::max(0.0f, interval)});
}

void Component::CancelInvoke() {
    for (auto& c : invokes_) c.cancelled = true;
}

void Component::CancelInvoke(const std::string& key) {
    for (auto& c : invokes_)
        if (c.key == key) c.cancelled = true;
}

bool Component::IsInvoking(const std::string& key) const {
    for (auto& c : invokes_)
        if (!c.cancelled && c.key == key) return true;
    return false;
}

void Component::StepInvokes() {
    if (invokes_.empty()) return;
    Ref<Component> guard(this);
    double now = Time::time();
    size_t n = invokes_.size();
    for (size_t i = 0; i < n && i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled || now < invokes_[i].due) continue;
        // Copied, because the callback may add calls and reallocate invokes_, or destroy the
        // component that owns it.
        auto fn = invokes_[i].fn;
        if (invokes_[i].interval < 0) {
            invokes_[i].cancelled = true;
        } else {
            // A repeating call fires once per frame at most; surplus time carries over.
            invokes_[i].due += invokes_[i].interval > 0 ? invokes_[i].interval : 0;
            // Due at 2.0 with interval 0.5 and run at 2.1, the next call is due at 2.5, not 2.6.
            // With interval 0, due follows now, so the call fires on each step.
            if (invokes_[i].interval == 0) invokes_[i].due = now;
        }
        fn();
        if (!guard) return;
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const TimedCall& c) { return c.cancelled; }),
                   invokes_.end());
}

}  // namespace platform
