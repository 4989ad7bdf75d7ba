#pragma once
// Plays an AnimatorController on its object: parameters, triggers, states, clip events,
// sprite frames and curves. Advanced in its Update by the frame time (scaled, or unscaled
// with AnimatorUpdateMode::UnscaledTime, so UI keeps animating while the game is paused)
// times `speed` and the state's speed.
//
// Per update: transitions are checked (any-state ones first, then the current state's, in
// order; the first that holds is taken, its triggers consumed; a few may chain), then time
// advances, events whose time was reached fire in time order, and frames/curves are
// applied. A state entered by a transition starts at time 0, so its events at 0 fire in
// that same update. Play() enters (or restarts) a state at once; its events at 0 fire in
// the next update. A non-looping clip holds its last frame at the end.
//
// Events go to receivers registered by name, usually in the receiving component's Awake:
//   animator->AddEventReceiver("Death", this, [this] { Death(); });
// A receiver ends with the component that registered it. A copy of the object (Instantiate)
// copies state and parameters but not receivers, sprite target or property sink: the
// copied components register their own in Awake.
//
// Calls: main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"

namespace platform {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
  public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
    Animator(const Animator& o);

    // Replaces the controller, resets parameters and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }

    float speed = 1;  // multiplies every state's speed; 0 freezes
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // ---- parameters (unknown names read 0 / false) ----
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition uses it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // ---- states ----
    // Enters the state at `normalizedTime` of its clip (0 = start). An unknown state logs a
    // warning and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0);
    const std::string& currentStateName() const { return state_; }
    bool IsInState(std::string_view name) const { return state_ == name; }
    // Seconds of clip time into the current state (not wrapped for looping clips).
    float currentStateTime() const { return time_; }
    // Clip time / clip length; 0 for a state without a clip.
    float normalizedTime() const;
    // Length of the current state's clip in seconds, 0 without one.
    float GetCurrentClipLength() const;
    const AnimationClip* currentClip() const { return clip_; }
    // The first clip of the controller named `name`, or nullptr.
    const AnimationClip* GetClip(std::string_view name) const;
    // Advances by `seconds` of animator time now (as Update does with the frame time).
    void Advance(float seconds);

    // ---- outputs ----
    using EventCallback = std::function<void(const AnimationEvent&)>;
    void AddEventReceiver(std::string functionName, Component* owner, EventCallback fn);
    void AddEventReceiver(std::string functionName, Component* owner, std::function<void()> fn);
    // Called with the sprite name whenever the shown frame changes (the SpriteRenderer's
    // owner sets it).
    void SetSpriteTarget(std::function<void(const std::string& spriteName)> target);
    // Called for curve properties the animator does not apply itself.
    void SetPropertySink(std::function<void(const std::string& property, float value)> sink);

    void Update() override;

  private:
    struct Receiver {
        Ref<Component> owner;
        std::shared_ptr<const EventCallback> fn;  // shared: a call keeps its own alive
    };
    struct Param {
        ParameterType type = ParameterType::Int;
        float value = 0;
    };

    void ResetParameters();
    void Enter(const AnimatorState& state, float normalizedTime);
    bool TryTransitions();
    bool Holds(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);
    // Fires the current clip's events in [from, to] (from excluded unless `withFrom`).
    void FireEvents(float from, float to, bool withFrom);
    void Dispatch(const AnimationEvent& e);
    void ApplyOutputs();
    float ClipTime() const;  // time_ within the clip: wrapped when looping, held at the end
    Param& ParamFor(std::string_view name, ParameterType type);
    float ParamValue(std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, Param, std::less<>> params_;
    std::string state_;
    const AnimationClip* clip_ = nullptr;
    float stateSpeed_ = 1;
    float time_ = 0;
    bool fireFromStart_ = false;  // just entered: events at the start time are still due
    uint64_t stateSerial_ = 0;    // changes on every state entry
    int lastFrame_ = -1;
    std::vector<std::string> warned_;  // event names without a receiver, logged once
    // The events an update fires, kept for its room (a nested walk makes its own).
    std::vector<std::pair<float, const AnimationEvent*>> due_;
    bool firing_ = false;
    std::map<std::string, std::vector<Receiver>, std::less<>> receivers_;
    std::function<void(const std::string&)> spriteTarget_;
    std::function<void(const std::string&, float)> propertySink_;
};

}  // namespace platform
