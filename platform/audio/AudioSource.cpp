/*
 * Plays one main clip and a list of one-shots through the current back end, while keeping its own
 * clock for both. Play and PlayOneShot ask the back end for voices; Update advances the times,
 * ends what has run its length and passes on volume changes. Because the clock decides when a
 * sound is over, a voice of 0 (silent or refused) still counts as playing for the clip's length.
 * Disabling or destroying the source stops its voices.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/engine/Time.h"

namespace platform {

// Copies the settings only. Voices, times and one-shots start fresh, so two sources never stop or
// pause the same voice.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      loop(o.loop),
      volume(o.volume),
      mute(o.mute),
      playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() {
    StopVoices();
}

float AudioSource::EffectiveVolume(float scale) const {
    if (mute) return 0;
    // `scale` may exceed 1 and make up for a low volume: 0.5 × 3 × master 0.5 gives 0.75. The
    // outer clamp keeps the product within what a back end accepts.
    return std::clamp(
        std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, scale) * Audio::masterVolume(), 0.0f, 1.0f);
}

void AudioSource::StopVoices() {
    AudioBackend& b = Audio::Backend();
    if (voice_) b.Stop(voice_);
    voice_ = 0;
    for (auto& s : oneShots_)
        if (s.voice) b.Stop(s.voice);
    oneShots_.clear();
}

void AudioSource::Play(float fadeOutPrevious) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioBackend& b = Audio::Backend();
    if (voice_) {
        if (fadeOutPrevious > 0)
            b.FadeOut(voice_, fadeOutPrevious);
        else
            b.Stop(voice_);
    }
    // Paused one-shots play on with the source; left paused they would hold their channels.
    if (paused_)
        for (auto& s : oneShots_) b.Pause(s.voice, false);
    playing_ = true;
    paused_ = false;
    time_ = 0;
    // Remembered so that Update calls SetVolume only after a change.
    appliedVolume_ = EffectiveVolume(1);
    voice_ = b.Play(clip, appliedVolume_, loop);
}

void AudioSource::Stop() {
    StopVoices();
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (paused_ || !isPlaying()) return;
    paused_ = true;
    AudioBackend& b = Audio::Backend();
    if (voice_) b.Pause(voice_, true);
    for (auto& s : oneShots_) b.Pause(s.voice, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend& b = Audio::Backend();
    if (voice_) b.Pause(voice_, false);
    for (auto& s : oneShots_) b.Pause(s.voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    OneShot s;
    s.volumeScale = volumeScale;
    s.voice = Audio::Backend().Play(oneShot, EffectiveVolume(volumeScale), false);
    // Kept even when the voice is 0; Update needs the clip's length to know when the one-shot is
    // over.
    s.clip = std::move(oneShot);
    oneShots_.push_back(std::move(s));
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (paused_) return;
    float dt = Time::unscaledDeltaTime();
    AudioBackend& b = Audio::Backend();
    if (playing_) {
        time_ += dt;
        float length = clip ? clip->length : 0;
        if (time_ >= length) {
            if (loop && length > 0) {
                // Keeps the overshoot, so the clock does not drift at each wrap: length 2, time
                // 2.2 becomes 0.2.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0;
                if (voice_) b.Stop(voice_);
                voice_ = 0;
            }
        }
    }
    for (auto& s : oneShots_) s.time += dt;
    // Expired one-shots are dropped without a Stop: they were started without looping, so their
    // voices run out by themselves.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.time >= s.clip->length; }),
                    oneShots_.end());

    // Volume, mute and the master volume may have changed since the last frame.
    float v = EffectiveVolume(1);
    // The comparison uses the main clip's volume, which moves with the same settings that affect
    // one-shots; each one-shot then gets its own scale.
    if (v != appliedVolume_) {
        appliedVolume_ = v;
        if (voice_) b.SetVolume(voice_, v);
        for (auto& s : oneShots_) b.SetVolume(s.voice, EffectiveVolume(s.volumeScale));
    }
}

}  // namespace platform
