/*
 * Looks up clips and states by linear name search, the first match winning, and builds a ready
 * controller from bare clips.
 */
#include "platform/anim/AnimatorController.h"

namespace platform {

const AnimationClip* AnimatorController::GetClip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    // A found pointer reaches into `clips`, so changing that vector can invalidate it.
    return nullptr;
}

const AnimatorState* AnimatorController::GetState(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromClips(std::vector<AnimationClip> clips,
                                                                  std::string defaultState) {
    auto c = std::make_shared<AnimatorController>();
    for (const AnimationClip& clip : clips) c->states.push_back({clip.name, clip.name, 1});
    // Moved only after the states have copied the names; the fallback below therefore reads
    // `c->clips`.
    c->clips = std::move(clips);
    c->defaultState = !defaultState.empty()
                          ? std::move(defaultState)
                          : (c->clips.empty() ? std::string() : c->clips.front().name);
    return c;
}

}  // namespace platform
