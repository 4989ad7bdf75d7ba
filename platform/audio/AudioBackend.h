#pragma once
// Where sound goes: SDL_mixer on a real device, or nowhere (headless, no device). Sources
// keep their own timing, so isPlaying and time behave the same with either back end.
// Main thread only.

#include <memory>

namespace platform {

struct AudioClip;

class AudioBackend {
  public:
    using Voice = int;  // 0: none
    virtual ~AudioBackend() = default;
    // Starts the clip from its beginning; volume 0..1 (already multiplied out). 0 when it
    // cannot play (every channel busy).
    virtual Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    // Safe for a voice that has ended (its channel may play something else by now).
    virtual void Stop(Voice voice) = 0;
    // Stops it over `seconds` of falling volume (no click when cut mid-sound).
    virtual void FadeOut(Voice voice, float seconds) {
        (void)seconds;
        Stop(voice);
    }
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void Pause(Voice voice, bool paused) = 0;
    virtual bool audible() const = 0;  // false for the silent back end
};

}  // namespace platform
