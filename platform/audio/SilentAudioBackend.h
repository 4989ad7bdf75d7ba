#pragma once
// The back end without a device (headless, or none opened): plays nothing. Sources keep
// their own timing, so the game behaves the same.

#include "platform/audio/AudioBackend.h"

namespace platform {

class SilentAudioBackend : public AudioBackend {
  public:
    Voice Play(const std::shared_ptr<const AudioClip>& clip, float, bool) override {
        return clip ? next_++ : 0;
    }
    void Stop(Voice) override {}
    void SetVolume(Voice, float) override {}
    void Pause(Voice, bool) override {}
    bool audible() const override { return false; }

  private:
    Voice next_ = 1;
};

}  // namespace platform
