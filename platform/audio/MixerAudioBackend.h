#pragma once
// SDL_mixer on the audio device. Clips are converted once to the device's format and kept
// while the clip lives. Main thread only (SDL_mixer mixes on its own thread; we never use
// its callbacks).

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace platform {

class MixerAudioBackend : public AudioBackend {
  public:
    // nullptr (and a log line saying why) when no device opens.
    static std::unique_ptr<MixerAudioBackend> Open(const AudioDef& def);
    ~MixerAudioBackend() override;

    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void FadeOut(Voice voice, float seconds) override;
    void SetVolume(Voice voice, float volume) override;
    void Pause(Voice voice, bool paused) override;
    bool audible() const override { return true; }

  private:
    MixerAudioBackend() = default;
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<uint8_t> data;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int ChannelOf(Voice voice) const;  // -1 when the voice is over

    int frequency_ = 44100;
    uint16_t format_ = 0;
    int channels_ = 2;
    std::map<const AudioClip*, Converted> chunks_;
    std::vector<Voice> channelVoice_;  // which voice each mixer channel plays
    Voice next_ = 1;
};

}  // namespace platform
