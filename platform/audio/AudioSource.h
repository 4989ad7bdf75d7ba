#pragma once
// Plays clips on its object. Time runs on unscaled frame time (pausing the game by time
// scale does not stop sound); the source is stopped when disabled and plays nothing while
// inactive. playOnAwake plays the clip each time the source becomes enabled.
//
// volume and mute may be changed at any time; the change is heard from the next frame.
// isPlaying() is true while the clip or any one-shot is sounding. Calls: main thread.

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace platform {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;  // 0..1
    bool mute = false;
    bool playOnAwake = false;

    // Plays `clip` from the start (restarts it when playing). Nothing without a clip.
    // What played before fades out over fadeOutPrevious seconds (0: stops at once), so
    // a change of music does not click.
    void Play(float fadeOutPrevious = 0);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever plays, at volume × volumeScale; leaves clip, time
    // and loop alone.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip (wraps when looping); 0 when stopped.
    float time() const { return playing_ ? time_ : 0; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1;
        float time = 0;
        AudioBackend::Voice voice = 0;
    };
    float EffectiveVolume(float scale) const;
    void StopVoices();

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    AudioBackend::Voice voice_ = 0;
    float appliedVolume_ = -1;
    std::vector<OneShot> oneShots_;
};

}  // namespace platform
