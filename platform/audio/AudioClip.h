#pragma once
// A sound: 16-bit PCM samples and their length. Our sound effects are synthesised from
// descriptions in assets/sounds/<name>.toml at load (see SoundSynth.h):
//   auto hit = Resources::Load<AudioClip>("Sounds/hit");

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name{};
    float length = 0;        // seconds
    int sampleRate = 44100;  // frames per second
    int channels = 1;        // interleaved when 2
    std::vector<int16_t> samples{};

    // A clip whose length follows from its samples.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int sampleRate = 44100, int channels = 1);
    // A clip of `seconds` without samples (silent; for timing and tests).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);
};

}  // namespace platform
