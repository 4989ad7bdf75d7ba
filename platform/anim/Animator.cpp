/*
 * Runs an animator controller on a component: it keeps parameters, a current state and a clock,
 * and turns clock steps into events, sprite frames and curve values. Update feeds the frame time
 * to Advance, which takes due transitions, moves `time_`, fires the events passed on the way and
 * applies the outputs. States are entered through Enter, whether by Play, a transition or
 * SetController. Callbacks run in the middle of this and may switch the state, replace the
 * controller or destroy the animator, hence the held references, the `stateSerial_` comparison and
 * the `alive` checks.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Recycling.h"
#include "platform/engine/Time.h"

namespace platform {
namespace {

// Transitions that chain without time passing (A → B → C) stop here, so a cycle of
// condition-free transitions cannot hang a frame.
constexpr int kMaxTransitionsPerUpdate = 8;
// A huge step on a short looping clip would fire its events thousands of times: beyond
// this many laps in one update, the laps in between are skipped.
constexpr int kMaxLapsPerUpdate = 4;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// The raw `clip_` can be copied because the copy shares ownership of the controller that holds the
// clip. With `fireFromStart_` copied too, a copy made before the first update still fires the
// events at its start time.
Animator::Animator(const Animator& o)
    : Component(o),
      speed(o.speed),
      updateMode(o.updateMode),
      controller_(o.controller_),
      params_(o.params_),
      state_(o.state_),
      clip_(o.clip_),
      stateSpeed_(o.stateSpeed_),
      time_(o.time_),
      fireFromStart_(o.fireFromStart_) {}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    state_.clear();
    // `clip_` points into the old controller, which the assignment above may have freed. Without
    // states the name stays empty and Advance does nothing.
    clip_ = nullptr;
    time_ = 0;
    ResetParameters();
    if (!controller_ || controller_->states.empty()) return;
    const AnimatorState* start = controller_->GetState(controller_->defaultState);
    Enter(start ? *start : controller_->states.front(), 0);
}

void Animator::ResetParameters() {
    params_.clear();
    if (!controller_) return;
    // A trigger starts unset whatever its declared default.
    for (const AnimatorParameter& p : controller_->parameters)
        params_[p.name] = Param{p.type, p.type == ParameterType::Trigger ? 0 : p.defaultValue};
}

// ---------------- parameters ----------------

Animator::Param& Animator::ParamFor(std::string_view name, ParameterType type) {
    auto it = params_.find(name);
    // `type` counts only for a new parameter: SetBool on a declared trigger leaves it a trigger,
    // so Take still clears it.
    if (it == params_.end()) it = params_.emplace(std::string(name), Param{type, 0}).first;
    return it->second;
}

float Animator::ParamValue(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second.value;
}

void Animator::SetInteger(std::string_view name, int value) {
    ParamFor(name, ParameterType::Int).value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    // Rounds instead of truncating: 2.6 stored by SetFloat reads 3.
    return static_cast<int>(std::lround(ParamValue(name)));
}
void Animator::SetFloat(std::string_view name, float value) {
    ParamFor(name, ParameterType::Float).value = value;
}
float Animator::GetFloat(std::string_view name) const {
    return ParamValue(name);
}
void Animator::SetBool(std::string_view name, bool value) {
    ParamFor(name, ParameterType::Bool).value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    return ParamValue(name) != 0;
}
void Animator::SetTrigger(std::string_view name) {
    ParamFor(name, ParameterType::Trigger).value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto it = params_.find(name); it != params_.end()) it->second.value = 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return ParamValue(name) != 0;
}

// ---------------- states ----------------

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->GetState(stateName) : nullptr;
    if (!s) {
        log::Warn("Animator: no state \"" + std::string(stateName) + "\" on " +
                  (gameObject() ? gameObject()->name : std::string("an unattached animator")));
        return;
    }
    Enter(*s, std::max(0.0f, normalizedTime));
}

// Re-entering the current state is a full restart. The new serial tells a running FireEvents to
// drop its remaining events, and the outputs come last so that callbacks see the new state
// complete.
void Animator::Enter(const AnimatorState& state, float normalizedTime) {
    state_ = state.name;
    clip_ = state.clip.empty() ? nullptr : controller_->GetClip(state.clip);
    if (!state.clip.empty() && !clip_)
        log::Warn("Animator: state \"" + state.name + "\" names a missing clip \"" + state.clip +
                  "\"");
    stateSpeed_ = state.speed;
    // Half of a 2 s clip starts the clock at 1; a state without a clip starts at 0.
    time_ = clip_ ? normalizedTime * clip_->length : 0;
    fireFromStart_ = true;
    stateSerial_++;
    // Forces the sprite to be sent again even if the new clip starts on the same frame number.
    lastFrame_ = -1;
    ApplyOutputs();
}

// Not wrapped or held: 5 s into a 2 s clip gives 2.5.
float Animator::normalizedTime() const {
    return clip_ && clip_->length > 0 ? time_ / clip_->length : 0;
}

float Animator::GetCurrentClipLength() const {
    return clip_ ? clip_->length : 0;
}

const AnimationClip* Animator::GetClip(std::string_view name) const {
    return controller_ ? controller_->GetClip(name) : nullptr;
}

float Animator::ClipTime() const {
    if (!clip_ || clip_->length <= 0) return 0;
    // With a 2 s clip, 2.5 reads 0.5 and exactly 2 reads 0, while a non-looping clip stays at 2.
    if (clip_->loop) return std::fmod(time_, clip_->length);
    return std::min(time_, clip_->length);
}

// ---------------- transitions ----------------

bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.hasExitTime) {
        float length = clip_ ? clip_->length : 0;
        // `time_` keeps counting over laps, so an exit time of 1.5 on a 2 s looping clip holds
        // from 3 s on. A state without a clip has no length to wait for and passes at once.
        if (length > 0 && time_ < t.exitTime * length) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        float v = ParamValue(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Parameters are stored as floats, so both sides are rounded: 2.4 equals a
                // threshold of 2.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case ConditionMode::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(const AnimatorTransition& t) {
    // Triggers are cleared before Enter, because its outputs may call back and set one again,
    // which clearing afterwards would lose. They are used up even when the target state is
    // missing.
    for (const AnimatorCondition& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == ParameterType::Trigger) it->second.value = 0;
    }
    const AnimatorState* to = controller_->GetState(t.to);
    if (!to) {
        log::Warn("Animator: transition to a missing state \"" + t.to + "\"");
        return;
    }
    Enter(*to, 0);
}

bool Animator::TryTransitions() {
    if (!controller_) return false;
    for (const AnimatorTransition& t : controller_->transitions) {
        if (t.from != kAnyState) continue;
        // Without this check, an any-state transition whose conditions stay true would restart its
        // own target on each update.
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (Holds(t)) {
            Take(t);
            return true;
        }
    }
    for (const AnimatorTransition& t : controller_->transitions) {
        if (t.from != state_) continue;
        if (Holds(t)) {
            Take(t);
            return true;
        }
    }
    return false;
}

// ---------------- time ----------------

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                           : Time::deltaTime());
}

void Animator::Advance(float seconds) {
    if (!controller_ || state_.empty()) return;
    Ref<Component> alive(this);
    // Each pass tests the state just entered. Events are fired only after the chain, so a state
    // merely passed through fires none, not even those at 0.
    for (int i = 0; i < kMaxTransitionsPerUpdate && TryTransitions(); ++i) {
    }
    float step = seconds * speed * stateSpeed_;
    // Written as a negation so that NaN becomes 0 as well as negative steps; the clock never runs
    // backwards here.
    if (!(step > 0)) step = 0;
    float from = time_;
    time_ += step;
    bool withFrom = fireFromStart_;
    // Cleared before the events fire: a receiver calling Play sets it again for the next update,
    // and clearing it later would lose the new state's events at its start.
    fireFromStart_ = false;
    FireEvents(from, time_, withFrom);
    // A receiver may have switched the state, so this shows the one current now.
    if (alive) ApplyOutputs();
}

void Animator::FireEvents(float from, float to, bool withFrom) {
    // A receiver may replace the controller: its clips must outlive this walk.
    std::shared_ptr<const AnimatorController> keep = controller_;
    const AnimationClip* clip = clip_;
    if (!clip || clip->events.empty()) return;
    float length = clip->length;

    // Times on the running clock (time_), in order.
    std::vector<std::pair<float, const AnimationEvent*>> nested;
    // A receiver may call Advance on this animator while `due_` is being walked; clearing that
    // list would break the outer loop.
    std::vector<std::pair<float, const AnimationEvent*>>& due = firing_ ? nested : due_;
    due.clear();
    auto collect = [&](float lapStart, float lo, float hi, bool withLo) {
        for (const AnimationEvent& e : clip->events) {
            float t = lapStart + e.time;
            // The lower bound is normally excluded because the previous update already fired
            // events at that time.
            if ((withLo ? t >= lo : t > lo) && t <= hi) due.emplace_back(t, &e);
        }
    };
    if (!clip->loop || length <= 0) {
        // A held clip's events after its end never come.
        collect(0, from, std::min(to, std::max(length, 0.0f)), withFrom);
    } else {
        double firstLap = std::floor(from / length);
        double lastLap = std::floor(to / length);
        // Going from lap 0 to lap 10 raises `firstLap` to 6, so events of laps 0 to 5 are dropped.
        if (lastLap - firstLap > kMaxLapsPerUpdate) firstLap = lastLap - kMaxLapsPerUpdate;
        // For a 1 s clip going from 0.9 to 2.1, laps 0 to 2 place an event at 0.5 on 0.5, 1.5 and
        // 2.5, and only 1.5 is in range.
        for (double lap = firstLap; lap <= lastLap; ++lap) {
            float lapStart = static_cast<float>(lap * length);
            // An event at the very end of a lap and one at 0 of the next are both kept.
            collect(lapStart, from, to, withFrom);
        }
    }
    if (due.empty()) return;
    // In time order, equal times as collected: a few at most, sorted in place
    // (a stable sort would take a buffer from the heap).
    for (size_t i = 1; i < due.size(); ++i)
        for (size_t j = i; j > 0 && due[j].first < due[j - 1].first; --j)
            std::swap(due[j], due[j - 1]);
    // Pairs match on time and event address, so two different events at one time both fire.
    due.erase(std::unique(due.begin(), due.end()), due.end());

    Ref<Component> alive(this);
    uint64_t serial = stateSerial_;
    const bool outer = !firing_;
    firing_ = true;
    for (const auto& [t, e] : due) {
        Dispatch(*e);
        // A receiver may destroy this animator or switch its state: the rest is off.
        if (!alive) return;
        if (stateSerial_ != serial) break;
    }
    // A nested walk leaves the flag set, as the outer one is still using `due_`.
    if (outer) firing_ = false;
}

void Animator::Dispatch(const AnimationEvent& e) {
    auto it = receivers_.find(e.function);
    if (it == receivers_.end() || it->second.empty()) {
        if (std::find(warned_.begin(), warned_.end(), e.function) == warned_.end()) {
            warned_.push_back(e.function);
            log::Warn("Animator: no receiver for event \"" + e.function + "\" on " +
                      (gameObject() ? gameObject()->name : std::string("?")));
        }
        return;
    }
    // The receivers there are now, by place: one may register more (they take the
    // next event) while its list's node in the map stays where it is.
    std::vector<Receiver>& list = it->second;
    const size_t count = list.size();
    Ref<Component> alive(this);
    for (size_t i = 0; i < count; ++i) {
        Component* owner = list[i].owner.get();
        // A disabled owner misses this event but stays registered.
        if (!owner || !owner->isActiveAndEnabled()) continue;
        // Holding a share keeps the callback alive while it runs, even if the list reallocates or
        // the animator is destroyed.
        const std::shared_ptr<const EventCallback> fn = list[i].fn;
        (*fn)(e);
        if (!alive) return;
    }
    // Forget receivers whose component is gone.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Receiver& r) { return !r.owner; }),
               list.end());
}

void Animator::AddEventReceiver(std::string functionName, Component* owner, EventCallback fn) {
    if (!owner || !fn) return;
    std::vector<Receiver>& list = receivers_[std::move(functionName)];
    // The room of the ones whose component is gone (an object made again registers
    // again), unless a walk over the list is running.
    if (!firing_)
        list.erase(
            std::remove_if(list.begin(), list.end(), [](const Receiver& r) { return !r.owner; }),
            list.end());
    // Objects register for every life: the callbacks' memory is recycled.
    list.push_back({Ref<Component>(owner), std::allocate_shared<EventCallback>(
                                               Recycling<EventCallback>(), std::move(fn))});
}

void Animator::AddEventReceiver(std::string functionName, Component* owner,
                                std::function<void()> fn) {
    // Checked before wrapping: the lambda below is never an empty callback, so the other overload
    // would accept it and the call would throw.
    if (!fn) return;
    AddEventReceiver(std::move(functionName), owner,
                     EventCallback([f = std::move(fn)](const AnimationEvent&) { f(); }));
}

void Animator::SetSpriteTarget(std::function<void(const std::string&)> target) {
    spriteTarget_ = std::move(target);
    // Makes ApplyOutputs hand the current frame to the new target at once.
    lastFrame_ = -1;
    ApplyOutputs();
}

void Animator::SetPropertySink(std::function<void(const std::string&, float)> sink) {
    propertySink_ = std::move(sink);
    ApplyOutputs();
}

// ---------------- outputs ----------------

void Animator::ApplyOutputs() {
    if (!clip_ || !gameObject()) return;
    float t = ClipTime();
    if (!clip_->sprites.empty() && spriteTarget_) {
        int n = static_cast<int>(clip_->sprites.size());
        int frame = static_cast<int>(std::floor(t * std::max(0.0f, clip_->frameRate)));
        // At 12 frames per second, 0.5 s is frame 6; with 4 sprites a looping clip shows 2 and a
        // held one 3.
        frame = clip_->loop ? frame % n : std::min(frame, n - 1);
        if (frame < 0) frame = 0;
        if (frame != lastFrame_) {
            // Stored before the call, so a target that re-enters the animator does not have its
            // newer value overwritten.
            lastFrame_ = frame;
            spriteTarget_(clip_->sprites[static_cast<size_t>(frame)]);
        }
    }
    if (clip_->curves.empty()) return;
    Transform& tr = transform();
    for (const AnimationCurve& c : clip_->curves) {
        float v = c.Evaluate(t);
        if (c.property == "localPosition.x") {
            tr.localPosition.x = v;
        } else if (c.property == "localPosition.y") {
            tr.localPosition.y = v;
        } else if (c.property == "localScale.x") {
            tr.localScale.x = v;
        } else if (c.property == "localScale.y") {
            tr.localScale.y = v;
        } else if (c.property == "localScale") {
            tr.localScale = {v, v};
        } else if (c.property == "localRotation") {
            tr.localRotation = v;
        } else if (propertySink_) {
            propertySink_(c.property, v);
        }
    }
}

}  // namespace platform
