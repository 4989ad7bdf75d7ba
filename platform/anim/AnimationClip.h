#pragma once
// An animation clip: a length, events at given times, optionally sprite frames and value
// curves. Clips are data; an Animator plays them. Times are seconds of clip time.

#include <string>
#include <vector>

namespace platform {

struct AnimationEvent {
    float time = 0;          // seconds from the clip's start; `length` fires at its end
    std::string function{};  // the name a receiver registered on the Animator (e.g. "Death")
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter{};
};

struct Keyframe {
    float time = 0;  // seconds
    float value = 0;
};

// A value over clip time, linear between keys, held before the first and after the last.
// Properties the Animator applies itself: "localPosition.x", "localPosition.y",
// "localScale.x", "localScale.y", "localScale" (both), "localRotation" (degrees). Any other
// name goes to the animator's property sink (e.g. "alpha" for a UI fade).
struct AnimationCurve {
    std::string property{};
    std::vector<Keyframe> keys{};  // sorted by time
    float Evaluate(float time) const;
};

struct AnimationClip {
    std::string name{};
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events{};
    // Sprite frames: names shown one after another at `frameRate` frames per second
    // (through the animator's sprite target).
    std::vector<std::string> sprites{};
    float frameRate = 12;
    std::vector<AnimationCurve> curves{};
};

}  // namespace platform
