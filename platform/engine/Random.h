#pragma once
// The engine's one random generator. Seed it (--seed) and a run replays exactly.

#include <cstdint>

namespace platform {

class Random {
  public:
    // Uniform integer from a to b - 1; a when a >= b.
    static int Range(int a, int b);
    // Uniform float from a to b, both included (order of a and b does not matter).
    static float Range(float a, float b);
    // Uniform float in [0, 1].
    static float Value();
    static void Seed(uint64_t seed);
    // The seed of the current sequence (the last Seed, or the default 0).
    static uint64_t CurrentSeed();
};

}  // namespace platform
