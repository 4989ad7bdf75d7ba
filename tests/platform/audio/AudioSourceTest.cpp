// Audio sources: timing without a device, one-shots, volume and mute reaching the back
// end, and the SDL_mixer back end on SDL's dummy device.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SoundSynth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

using namespace platform;

// Remembers what each voice was last told.
class RecordingBackend : public AudioBackend {
  public:
    // Play fills the first three fields; stopped and paused start false and change only through
    // later calls on the same handle.
    struct VoiceState {
        std::string clip;
        float volume = 0;
        bool loop = false, stopped = false, paused = false;
    };
    // The map lives in the test body, because the backend itself is moved into Audio and the test
    // keeps no handle to it.
    std::map<Voice, VoiceState>* voices;
    explicit RecordingBackend(std::map<Voice, VoiceState>* v) : voices(v) {}
    Voice Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        // Handles count up from 1 and are not reused, so a test can tell voices apart by the order
        // of the Play calls: voices[1] is the first, voices[2] the second.
        Voice v = next_++;
        (*voices)[v] = {clip->name, volume, loop};
        return v;
    }
    // operator[] adds an entry for a handle that was never played, so a stray call would also show
    // up in voices.size().
    void Stop(Voice v) override { (*voices)[v].stopped = true; }
    void SetVolume(Voice v, float volume) override { (*voices)[v].volume = volume; }
    void Pause(Voice v, bool p) override { (*voices)[v].paused = p; }
    bool audible() const override { return true; }

  private:
    Voice next_ = 1;
};

class AudioSourceTest : public testing::Test {
  protected:
    // Audio is reached through static calls and outlives the fixture, so each test ends by
    // shutting it down, whether or not it installed a backend.
    void TearDown() override { Audio::Shutdown(); }

    // At 0.125 s a frame, this clip lasts 8 frames and the blip 2. Both have a length but no
    // samples.
    std::shared_ptr<AudioClip> second = AudioClip::Silent("second", 1);
    std::shared_ptr<AudioClip> blip = AudioClip::Silent("blip", 0.25f);
    GameObject* obj = GameObject::Create("SoundManager");
    AudioSource* src = obj->AddComponent<AudioSource>();

    static void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
};

TEST_F(AudioSourceTest, TimeRunsToTheClipsEndWithoutADevice) {
    src->clip = second;
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(src->time(), 0.5f);
    // Seven frames make 0.875 s, one frame short of the end.
    Frames(3);
    EXPECT_TRUE(src->isPlaying());
    Frames(1);  // 1 s: done
    EXPECT_FALSE(src->isPlaying());
    // Reaching the end rewinds the source; the time does not stay at 1.
    EXPECT_EQ(src->time(), 0);
}

TEST_F(AudioSourceTest, LoopWrapsAndPlaysOn) {
    src->clip = second;
    src->loop = true;
    src->Play();
    Frames(10);  // 1.25 s
    EXPECT_TRUE(src->isPlaying());
    // 1.25 s less one lap of 1 s leaves 0.25 s.
    EXPECT_FLOAT_EQ(src->time(), 0.25f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);
}

TEST_F(AudioSourceTest, PausingTheGameDoesNotPauseSound) {
    src->clip = second;
    src->Play();
    // Scaled time stands still from here on, so the 0.5 s below can only come from the unscaled
    // clock.
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_FLOAT_EQ(src->time(), 0.5f);
}

TEST_F(AudioSourceTest, PauseHoldsTheTime) {
    src->clip = second;
    src->Play();
    Frames(2);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // These 0.5 s must not count: the time stays at 0.25 s, and two more frames after UnPause
    // bring it to 0.5 s.
    Frames(4);
    EXPECT_FLOAT_EQ(src->time(), 0.25f);
    src->UnPause();
    Frames(2);
    EXPECT_FLOAT_EQ(src->time(), 0.5f);
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipWithoutTouchingIt) {
    src->PlayOneShot(blip);
    EXPECT_TRUE(src->isPlaying());
    // isPlaying also covers one-shots, though the source's own clip stays unset.
    EXPECT_EQ(src->clip, nullptr);
    Frames(2);  // 0.25 s: over
    EXPECT_FALSE(src->isPlaying());

    src->clip = second;
    src->Play();
    Frames(2);
    src->PlayOneShot(blip);
    Frames(2);
    // Time follows the main clip alone: 2 + 2 frames give 0.5 s, and the blip that began halfway
    // neither resets nor adds to it.
    EXPECT_FLOAT_EQ(src->time(), 0.5f);
}

TEST_F(AudioSourceTest, NothingToPlayOrNowhereToPlayIt) {
    src->Play();  // no clip
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(nullptr);
    EXPECT_FALSE(src->isPlaying());

    src->clip = second;
    src->Play();
    obj->SetActive(false);  // a disabled source stops
    EXPECT_FALSE(src->isPlaying());
    src->Play();  // and does not start while inactive
    EXPECT_FALSE(src->isPlaying());
    // Becoming active again does not bring back what the deactivation stopped.
    obj->SetActive(true);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* music = GameObject::Create("music");
    auto* s = music->AddComponent<AudioSource>();
    s->clip = second;
    s->playOnAwake = true;
    // AddComponent has already enabled the source, before it had a clip or the flag. Switching it
    // off and on gives it a second enabling with both set.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndMasterReachTheVoices) {
    std::map<AudioBackend::Voice, RecordingBackend::VoiceState> voices;
    Audio::UseBackend(std::make_unique<RecordingBackend>(&voices));
    src->clip = second;
    src->loop = true;
    src->volume = 0.5f;
    src->Play();
    src->PlayOneShot(blip, 0.5f);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.5f);
    EXPECT_TRUE(voices[1].loop);
    // The source's volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(voices[2].volume, 0.25f);

    src->mute = true;
    // Mute and volume are plain fields, so a frame has to run before the voices hear of a change.
    Frames(1);
    EXPECT_EQ(voices[1].volume, 0);
    EXPECT_EQ(voices[2].volume, 0);
    src->mute = false;
    Audio::SetMasterVolume(0.5f);
    Frames(1);
    // Source volume 0.5 times master 0.5. The one-shot is not checked here, as its 0.25 s are over
    // after these two frames.
    EXPECT_FLOAT_EQ(voices[1].volume, 0.25f);

    src->Play();  // a restart replaces the voice
    EXPECT_TRUE(voices[1].stopped);
    src->Stop();
    // The restart got handle 3, since 2 went to the one-shot.
    EXPECT_TRUE(voices[3].stopped);
}

TEST_F(AudioSourceTest, PlayAfterPauseResumesTheOneShots) {
    // A voice left paused holds its mixer channel for good.
    std::map<AudioBackend::Voice, RecordingBackend::VoiceState> voices;
    Audio::UseBackend(std::make_unique<RecordingBackend>(&voices));
    src->clip = second;
    src->Play();
    src->PlayOneShot(blip);
    src->Pause();
    src->Play();
    // Voice 2 is the blip. Play starts the main clip anew, and it must also release the one-shots
    // that Pause held.
    EXPECT_FALSE(voices[2].paused);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, MixerBackendPlaysOnADummyDevice) {
    // SDL's dummy driver (SDL_AUDIODRIVER=dummy in the test run) opens without hardware.
    auto mixer = MixerAudioBackend::Open({});
    if (!mixer) GTEST_SKIP() << "no audio driver, not even SDL's dummy one";
    SoundDesc d{.voices = {{.wave = Waveform::Square, .duration = 0.2f}}};
    std::shared_ptr<const AudioClip> clip = SoundSynth::Render(d);
    AudioBackend::Voice a = mixer->Play(clip, 0.5f, false);
    // This one loops, so it cannot run out by itself before it is paused and stopped below.
    AudioBackend::Voice b = mixer->Play(clip, 0.5f, true);
    // 0 is the handle for "nothing was started", as the last check of this test shows.
    EXPECT_NE(a, 0);
    EXPECT_NE(b, a);
    mixer->SetVolume(a, 0.1f);
    mixer->Pause(b, true);
    mixer->Stop(b);
    mixer->Stop(b);  // twice, and after the end: harmless
    EXPECT_EQ(mixer->Play(AudioClip::Silent("empty", 1), 1, false), 0);  // no samples to play
}

}  // namespace
