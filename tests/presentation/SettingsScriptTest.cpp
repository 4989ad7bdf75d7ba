/*
 * Drives the settings panel through its sliders, mute calls and account button, and checks three
 * places for the effect: the sound manager's sources, the stored game values and the panel's own
 * pictures. Tests that listen to the sources call Make() first, then Panel(), then run a frame so
 * that the panel starts with its references filled in. A slider change reaches OnChange(), which
 * updates the volumes and the stored values together.
 */
#include <gtest/gtest.h>

#include "core/GameGPS.h"
#include "core/TutorialFlags.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "presentation/SettingsScript.h"
#include "tests/presentation/SoundFixture.h"

namespace {

using presentation::SettingsScript;
using namespace platform;

class Settings : public soundtest::SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        core::TutorialFlags::isOverTut = true;  // saving on, as in play
    }
    // Each call builds another panel and points settings at it; an earlier panel is not removed.
    SettingsScript* Panel() {
        GameObject* root = GameObject::Create("Settings");
        settings = root->AddComponent<SettingsScript>();
        GameObject* panel = GameObject::Create("Panel", &root->transform());
        settings->Panel = Ref<GameObject>(panel);
        settings->sliderSound =
            Ref<Slider>(GameObject::Create("sound", &panel->transform())->AddComponent<Slider>());
        settings->sliderMusic =
            Ref<Slider>(GameObject::Create("music", &panel->transform())->AddComponent<Slider>());
        settings->soundImage =
            Ref<UIImage>(GameObject::Create("si", &panel->transform())->AddComponent<UIImage>());
        settings->musicImage =
            Ref<UIImage>(GameObject::Create("mi", &panel->transform())->AddComponent<UIImage>());
        // Picture 0 is the muted one and picture 1 the sounding one. They are separate objects
        // because the tests compare them by pointer.
        settings->soundSprite = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
        settings->musicSprite = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
        settings->ac =
            Ref<Button>(GameObject::Create("ac", &panel->transform())->AddComponent<Button>());
        Ref<SettingsScript> self(settings);
        // Both listeners drop the value they are given, so OnChange() has to read the sliders
        // itself.
        settings->sliderSound->onValueChanged.AddListener([self](float) { self->OnChange(); });
        settings->sliderMusic->onValueChanged.AddListener([self](float) { self->OnChange(); });
        return settings;
    }
    SettingsScript* settings = nullptr;
};

// The floor is 0.09 and belongs to the audible side: 0.0899 gives silence, while 0.09 is kept as
// it is.
struct MusicCase {
    float slider;
    float heard;  // the music source's volume
};
class MusicSlider : public Settings, public testing::WithParamInterface<MusicCase> {};

TEST_P(MusicSlider, BelowTheFloorIsSilence) {
    Make();
    Panel();
    Frames(1);
    settings->sliderMusic->SetValue(GetParam().slider);
    EXPECT_FLOAT_EQ(sm->audioSourceMusic->volume, GetParam().heard);
    // What is stored is the volume heard, not the slider's position: a slider at 0.05 stores 0.
    // The default of -1 keeps a missing key from passing as a stored 0.
    EXPECT_FLOAT_EQ(core::GameGPS::GetFloat("audioSourceMusic", -1), GetParam().heard);
    Frames(2);  // and every frame after
    EXPECT_FLOAT_EQ(sm->audioSourceMusic->volume, GetParam().heard);
}

// slider, music volume
INSTANTIATE_TEST_SUITE_P(Values, MusicSlider,
                         testing::Values(MusicCase{0.05f, 0}, MusicCase{0.0899f, 0},
                                         MusicCase{0.09f, 0.09f}, MusicCase{0.6f, 0.6f}));

TEST_F(Settings, AChangeIsStoredAsHeardAndOnDiskWithinAFrame) {
    Make();
    Panel();
    Frames(1);
    EXPECT_FLOAT_EQ(settings->sliderSound->value(), 1) << "a fresh install starts at full volume";
    // No frame runs before the checks, so the change must take effect within SetValue(). One
    // slider drives both the effect source and the loop source, each with its own key.
    settings->sliderSound->SetValue(0.3f);
    EXPECT_FLOAT_EQ(sm->audioSource->volume, 0.3f);
    EXPECT_FLOAT_EQ(sm->audioSourceLoop->volume, 0.3f);
    EXPECT_FLOAT_EQ(core::GameGPS::GetFloat("audioSource.volume", -1), 0.3f);
    EXPECT_FLOAT_EQ(core::GameGPS::GetFloat("audioSourceLoop", -1), 0.3f);
    // Saved: the profile in the stored settings holds it.
    core::GameGPS::SetData({});
    // The values in memory were just replaced with empty data, so 0.3 can only come back from the
    // saved profile.
    core::GameGPS::Authenticated();
    EXPECT_FLOAT_EQ(core::GameGPS::GetFloat("audioSource.volume", -1), 0.3f);
}

TEST_F(Settings, TheNextStartShowsWhatWasStored) {
    // These are stored before the sound manager and the panel exist, because both must pick them
    // up as they start.
    core::GameGPS::SetFloat("audioSource.volume", 0.25f);
    core::GameGPS::SetFloat("audioSourceMusic", 0.5f);
    core::GameGPS::SetBool("muteMusic", true);
    Make();
    Panel();
    Frames(1);
    EXPECT_FLOAT_EQ(settings->sliderSound->value(), 0.25f);
    EXPECT_FLOAT_EQ(settings->sliderMusic->value(), 0.5f);
    EXPECT_EQ(settings->musicImage->sprite, settings->musicSprite[0]) << "the muted picture";
    // Only the music was stored as muted, so the sound keeps its normal picture.
    EXPECT_EQ(settings->soundImage->sprite, settings->soundSprite[1]);
    EXPECT_FALSE(settings->Panel->activeSelf());
}

TEST_F(Settings, MutingTheSoundMutesTheLoopAndLeavesTheMusic) {
    Make();
    Panel();
    Frames(1);
    sm->PlayMusic();
    presentation::SoundManager::Play(presentation::Sound::Move);
    // The argument picks the channel, 0 for sound and 1 for music, and each call flips that
    // channel's mute. The third call therefore turns the sound back on.
    settings->MuteSound(0);
    EXPECT_TRUE(sm->audioSource->mute);
    EXPECT_TRUE(sm->audioSourceLoop->mute);
    EXPECT_FALSE(sm->audioSourceMusic->mute);
    // Muting one channel neither mutes nor stops the other.
    EXPECT_TRUE(sm->audioSourceMusic->isPlaying());
    EXPECT_TRUE(core::GameGPS::GetBool("muteSound"));
    EXPECT_EQ(settings->soundImage->sprite, settings->soundSprite[0]);
    settings->MuteSound(1);
    EXPECT_TRUE(sm->audioSourceMusic->mute);
    EXPECT_TRUE(core::GameGPS::GetBool("muteMusic"));
    settings->MuteSound(0);
    EXPECT_FALSE(sm->audioSourceLoop->mute);
    EXPECT_FALSE(core::GameGPS::GetBool("muteSound"));
    EXPECT_EQ(settings->soundImage->sprite, settings->soundSprite[1]);
}

TEST_F(Settings, APausingPanelStopsGameTimeWhileOpen) {
    Panel()->pausesGame = true;
    Frames(1);
    settings->OpenPanel();
    EXPECT_TRUE(SettingsScript::isOpen);
    EXPECT_EQ(Time::timeScale(), 0);
    // If the second opening remembered the current time scale, it would remember 0, and closing
    // would leave the game stopped.
    settings->OpenPanel();  // again: still the time before it to go back to
    settings->ClosePanel();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(SettingsScript::isOpen);
}

TEST_F(Settings, TheAccountButtonOpensWhatTheAccountLayerRegistered) {
    Panel();
    Frames(1);
    EXPECT_FALSE(settings->ac->gameObject()->activeSelf()) << "nothing to open yet";

    int opened = 0;
    // The callback is static and is set before the second panel starts, so that panel shows its
    // account button where the first one hid it.
    SettingsScript::openAccount = [&] { ++opened; };
    Panel();
    Frames(1);
    EXPECT_TRUE(settings->ac->gameObject()->activeSelf());
    settings->OpenPanel();
    settings->ac->Press();
    EXPECT_EQ(opened, 1);
    // The callback holds a reference to the local counter, so it must be cleared before the test
    // returns.
    SettingsScript::openAccount = nullptr;
}

}  // namespace
