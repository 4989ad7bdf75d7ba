/*
 * Builds clips either from PCM samples, with the length worked out from their count, or from a
 * bare length with no samples.
 */
#include "platform/audio/AudioClip.h"

namespace platform {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int sampleRate, int channels) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate > 0 ? sampleRate : 44100;
    c->channels = channels == 2 ? 2 : 1;
    // `samples` counts both channels: 88200 values in stereo at 44100 Hz last 1 second. Taken
    // before the move below empties the vector.
    c->length =
        static_cast<float>(static_cast<double>(samples.size()) / c->channels / c->sampleRate);
    c->samples = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = seconds > 0 ? seconds : 0;
    return c;
}

}  // namespace platform
