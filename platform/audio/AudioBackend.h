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
    // Starts the clip from `startSeconds`; volume 0..1 (already multiplied out).
    virtual Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop,
                       float startSeconds) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void Pause(Voice voice, bool paused) = 0;
    virtual bool audible() const = 0;  // false for the silent back end
};

}  // namespace platform
