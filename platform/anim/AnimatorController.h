#pragma once
// The state machine an Animator runs: parameters, states (each plays a clip) and
// transitions. Shared by every animator that uses it; never changed while in use.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->clips = {{.name = "Idle", .length = 1, .loop = true},
//               {.name = "Attack", .length = 0.5f, .events = {{0.3f, "UseSpellGeneral"}}}};
//   c->states = {{.name = "Idle", .clip = "Idle"}, {.name = "Attack", .clip = "Attack"}};
//   c->defaultState = "Idle";
//   c->transitions = {
//       {.from = kAnyState, .to = "Attack", .conditions = {{ConditionMode::If, "Attack"}}},
//       {.from = "Attack", .to = "Idle", .hasExitTime = true}};  // back when it ends

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace platform {

inline constexpr char kAnyState[] = "*";

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name{};
    ParameterType type = ParameterType::Int;
    float defaultValue = 0;  // Float/Int value, Bool when != 0
};

enum class ConditionMode {
    If,        // bool true / trigger set
    IfNot,     // bool false
    Greater,   // number > threshold
    Less,      // number < threshold
    Equals,    // int == threshold
    NotEqual,  // int != threshold
};

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter{};
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from{};  // a state name, or kAnyState (checked first, in list order)
    std::string to{};
    std::vector<AnimatorCondition> conditions{};  // all must hold; triggers used are consumed
    // Only once the source state has played `exitTime` of its clip (1 = its end; for a
    // looping clip, the end of its first lap). With no conditions, this is "then go on to
    // `to`"; checked at the start of the update after the time was reached.
    bool hasExitTime = false;
    float exitTime = 1;  // fraction of the clip length
    // An any-state transition may restart the state it leads to (usually not wanted).
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name{};
    std::string clip{};  // clip name; empty: a state without a clip (length 0)
    float speed = 1;
};

struct AnimatorController {
    std::string name{};
    std::vector<AnimationClip> clips{};
    std::vector<AnimatorState> states{};
    std::string defaultState{};  // empty: the first state
    std::vector<AnimatorTransition> transitions{};
    // Declared parameters with their start values. Setting an undeclared one declares it.
    std::vector<AnimatorParameter> parameters{};

    // The first clip named `name`, or nullptr.
    const AnimationClip* GetClip(std::string_view name) const;
    const AnimatorState* GetState(std::string_view name) const;

    // One state per clip, named like the clip, starting in `defaultState` (the first clip
    // when empty); non-looping states stay on their last frame. The usual set-up of UI
    // pages ("PageOpen", "PageClose") and one-shot effects.
    static std::shared_ptr<AnimatorController> FromClips(std::vector<AnimationClip> clips,
                                                         std::string defaultState = {});
};

}  // namespace platform
