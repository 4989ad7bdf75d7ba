#pragma once
// The settings panel: a volume slider for the effects (and the looping effect), one
// for the music, a mute button for each, and the account button.
//
// - Start: the sliders show the stored volumes, each mute button its picture ([1] on,
//   [0] muted), the panel is hidden. Nothing is stored by showing.
// - Each frame the sound manager's volumes follow the sliders; a music volume below
//   0.09 is silence.
// - OnChange (the sliders' change): the volumes are applied and stored at once, then
//   the save store is saved, so a change is on disk within a frame.
// - MuteSound(0) mutes the effects and the looping effect, MuteSound(1) the music;
//   both are stored and saved.
// - The account button opens what openAccount does (the account layer registers it);
//   without it the button is hidden.
// - The "Edit controls" button (editButton) closes the panel and calls editControls
//   (the scenes register the controls editor); without it the button is hidden.
// - pausesGame (the battle's pause button): while open, game time stands still.
// Main thread only.

#include <array>
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Slider;
class Sprite;
class UIImage;
}  // namespace platform

namespace presentation {

class SettingsScript : public platform::Component {
  public:
    static bool isOpen;
    // Opens the account dialog; set by the account layer. Survives class resets like a
    // registration of the program.
    static std::function<void()> openAccount;
    // Opens the editor of the battle controls' layout; set by the scenes, kept like
    // openAccount.
    static std::function<void()> editControls;
    // Below this the music is silent.
    static constexpr float kMusicFloor = 0.09f;

    platform::Ref<platform::GameObject> Panel;
    platform::Ref<platform::Slider> sliderSound;
    platform::Ref<platform::Slider> sliderMusic;
    std::array<std::shared_ptr<platform::Sprite>, 2> soundSprite{};  // [0] muted, [1] on
    std::array<std::shared_ptr<platform::Sprite>, 2> musicSprite{};
    platform::Ref<platform::UIImage> soundImage;
    platform::Ref<platform::UIImage> musicImage;
    platform::Ref<platform::Button> ac;  // account
    platform::Ref<platform::Button> editButton;
    bool pausesGame = false;

    void OpenPanel();
    void ClosePanel();
    void OnChange();
    void MuteSound(int id);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ApplyVolumes();
    void ShowMutes();
    float timeScaleBefore_ = 1;
};

}  // namespace presentation
