/*
 * Connects the settings panel to the sound manager, the save store and the game clock. Start loads
 * the stored values into the controls, Update copies the sliders to the audio sources, and
 * OnChange and MuteSound write the player's choices back. OpenPanel and ClosePanel share the
 * static isOpen and, on a pausing panel, the saved time scale, so each opening is matched by one
 * restore.
 */
#include "presentation/SettingsScript.h"

#include "core/GameGPS.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "presentation/SoundManager.h"

namespace presentation {

bool SettingsScript::isOpen = false;
std::function<void()> SettingsScript::openAccount;
std::function<void()> SettingsScript::editControls;

namespace {
const platform::ClassState::Registrar kReset("presentation::SettingsScript",
                                             [] { SettingsScript::isOpen = false; });

using SM = SoundManager;
}  // namespace

void SettingsScript::Start() {
    SM::muteMusic = core::GameGPS::GetBool(SM::kMuteMusicKey, false);
    SM::muteSound = core::GameGPS::GetBool(SM::kMuteSoundKey, false);
    // Set without notifying, so that loading a value does not count as a change by the player; a
    // volume never stored starts at 1.
    if (sliderSound)
        sliderSound->SetValueWithoutNotify(core::GameGPS::GetFloat(SM::kEffectsVolumeKey, 1));
    if (sliderMusic)
        sliderMusic->SetValueWithoutNotify(core::GameGPS::GetFloat(SM::kMusicVolumeKey, 1));
    ShowMutes();
    if (Panel) Panel->SetActive(false);
    isOpen = false;
    if (ac) {
        // Whether the button shows is decided once, here, so openAccount must be registered before
        // Start; the press itself reads the function again.
        ac->gameObject()->SetActive(static_cast<bool>(openAccount));
        ac->onClick.AddListener([] {
            if (openAccount) openAccount();
        });
    }
    if (editButton) {
        editButton->gameObject()->SetActive(static_cast<bool>(editControls));
        // The listener holds a Ref instead of a bare this, so a press after this component is
        // destroyed skips ClosePanel.
        platform::Ref<SettingsScript> self(this);
        editButton->onClick.AddListener([self] {
            // Closed first, so a paused game has its time scale back before the editor opens.
            if (self) self->ClosePanel();
            if (editControls) editControls();
        });
    }
}

void SettingsScript::OnDestroy() {
    // A panel that pauses must not leave the game standing still.
    if (isOpen && pausesGame) platform::Time::SetTimeScale(timeScaleBefore_);
    if (isOpen) isOpen = false;
}

void SettingsScript::Update() {
    ApplyVolumes();
}

void SettingsScript::ApplyVolumes() {
    SoundManager* sm = SM::internal.get();
    if (!sm) return;
    if (sliderSound) {
        float v = sliderSound->value();
        if (sm->audioSource) sm->audioSource->volume = v;
        if (sm->audioSourceLoop) sm->audioSourceLoop->volume = v;
    }
    if (sliderMusic && sm->audioSourceMusic) {
        float v = sliderMusic->value();
        // A slider at 0.05 gives 0, while exactly kMusicFloor is still heard.
        sm->audioSourceMusic->volume = v < kMusicFloor ? 0 : v;
    }
}

void SettingsScript::OnChange() {
    // Applied first, so what is stored is what the player hears now.
    ApplyVolumes();
    float effects = sliderSound ? sliderSound->value() : 1;
    float music = sliderMusic ? sliderMusic->value() : 1;
    // Same floor as in ApplyVolumes, so the slider comes back at 0 next time, not at a silent
    // 0.05.
    if (music < kMusicFloor) music = 0;
    core::GameGPS::SetFloat(SM::kEffectsVolumeKey, effects);
    core::GameGPS::SetFloat(SM::kLoopVolumeKey, effects);
    core::GameGPS::SetFloat(SM::kMusicVolumeKey, music);
    core::GameGPS::Save();
}

// Flips the flag and stores it even when there is no sound manager; an unknown id returns before
// anything is changed or saved.
void SettingsScript::MuteSound(int id) {
    SoundManager* sm = SM::internal.get();
    if (id == 1) {
        SM::muteMusic = !SM::muteMusic;
        if (sm && sm->audioSourceMusic) sm->audioSourceMusic->mute = SM::muteMusic;
        core::GameGPS::SetBool(SM::kMuteMusicKey, SM::muteMusic);
    } else if (id == 0) {
        SM::muteSound = !SM::muteSound;
        if (sm && sm->audioSource) sm->audioSource->mute = SM::muteSound;
        if (sm && sm->audioSourceLoop) sm->audioSourceLoop->mute = SM::muteSound;
        core::GameGPS::SetBool(SM::kMuteSoundKey, SM::muteSound);
    } else {
        return;
    }
    ShowMutes();
    core::GameGPS::Save();
}

void SettingsScript::ShowMutes() {
    if (soundImage) soundImage->sprite = soundSprite[SM::muteSound ? 0 : 1];
    if (musicImage) musicImage->sprite = musicSprite[SM::muteMusic ? 0 : 1];
}

void SettingsScript::OpenPanel() {
    if (Panel) Panel->SetActive(true);
    SM::Play(Sound::SelectMenu);
    // Only the first opening saves the time scale. A second call while open would save the 0 set
    // here, and closing would then leave the game stopped.
    if (pausesGame && !isOpen) {
        timeScaleBefore_ = platform::Time::timeScale();
        platform::Time::SetTimeScale(0);
    }
    isOpen = true;
}

void SettingsScript::ClosePanel() {
    if (Panel) Panel->SetActive(false);
    // Skipped when the panel is not open, because timeScaleBefore_ may then be out of date and
    // would overwrite the current speed.
    if (pausesGame && isOpen) platform::Time::SetTimeScale(timeScaleBefore_);
    isOpen = false;
}

}  // namespace presentation
