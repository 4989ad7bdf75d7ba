#pragma once
// The tutorial overlay: step by step it lights up a control of the hub (steps 0-9)
// or of the battle screen (steps 0-3) with a short text, and remembers in the save
// store that it was shown.
//
// - Creation hides the overlay and sets both finished flags (core::TutorialFlags), so
//   as shipped the tutorial never shows and saving works from the first start.
//   showOnStart (corvath play --tutorial) keeps the flags as they are instead.
// - Start: when the scene's flag (hub: isOverTut, else isOverTutBattle) is false, the
//   input blocker shows, a second later step 0 opens and the blocker goes.
// - A step shows only its frame (placed over its target control when that exists:
//   frameTargets, paths found with GameObject::Find) and its text. Past the last step
//   the overlay hides, the flag is set, stored ("isOverTut" / "isOverTutBattle") and
//   the store saved.
// - The text box pops in: scale 0.01 while hidden, +1/15 a frame while shown, up to 1.
// Main thread only.

#include <array>
#include <string>
#include <vector>

#include "core/TutorialFlags.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace presentation {

class Tutorial : public platform::Component {
  public:
    static platform::Ref<Tutorial> instance;
    static inline bool& isOverTut = core::TutorialFlags::isOverTut;
    static inline bool& isOverTutBattle = core::TutorialFlags::isOverTutBattle;
    // Set before the scene is built to leave the flags alone at creation.
    static bool showOnStart;

    platform::Ref<platform::GameObject> NonTouch;  // blocks input while the tutorial starts
    platform::Ref<platform::GameObject> Panel;     // the overlay
    platform::Ref<platform::GameObject> Box;       // the text box that pops in (Panel if none)
    std::vector<platform::Ref<platform::GameObject>> StageFrames;  // one per step
    std::vector<std::string> frameTargets;  // the control each frame lights up ("" none)
    // The dim around the lit frame: above, below, left and right of it.
    std::array<platform::Ref<platform::GameObject>, 4> shades{};
    platform::Ref<platform::Text> textOnPanel;
    int stage = 0;
    std::array<std::string, 10> stageText{};

    // The texts of the scene (the hub's, or the battle's for any other scene).
    static std::vector<std::string> TextsFor(bool hub);

    void NextStage();
    // Whether the overlay is showing a step.
    bool showing() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    platform::Routine Run();
    void OpenStage(int id);
    void Finish();
    void PlaceFrame(int id);
    bool hub_ = true;
};

}  // namespace presentation
