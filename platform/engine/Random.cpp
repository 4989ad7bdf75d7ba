#include "platform/engine/Random.h"

#include <random>

#include "platform/engine/ClassState.h"

namespace platform {
namespace {

struct Gen {
    uint64_t seed = 0;
    std::mt19937_64 engine{0};
};

Gen& G() {
    static Gen g;
    return g;
}

// A new game starts from the default seed unless one is given.
const ClassState::Registrar kReset("platform::Random", [] { Random::Seed(0); });

}  // namespace

int Random::Range(int a, int b) {
    if (a >= b) return a;
    // Draw on 64 bits so the full int range cannot overflow.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    uint64_t v = G().engine() % span;
    return static_cast<int>(a + static_cast<int64_t>(v));
}

float Random::Range(float a, float b) {
    if (a == b) return a;
    // 24 random bits over [0, 1] inclusive at both ends.
    float t = static_cast<float>(G().engine() >> 40) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

void Random::Seed(uint64_t seed) {
    G().seed = seed;
    G().engine.seed(seed);
}

uint64_t Random::CurrentSeed() {
    return G().seed;
}

}  // namespace platform
