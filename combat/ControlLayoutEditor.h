#pragma once
// The editor of the battle controls' layout (the settings panel's "Edit controls"):
// copies of the joystick, the five attack buttons, the health potion and the map
// button over a dimmed
// screen. Dragging a copy moves it; dragging the round grip at its top-right corner
// makes it larger (outwards) or smaller (inwards). "Floating joystick" switches
// between the fixed joystick and one that appears under the thumb; "Reset" puts every
// control home; "Save" stores the layout (ControlLayout::Store) and closes; "Cancel"
// closes and keeps the stored one. Game time stands still while it is open.
//
// The scenes build it (scenes/CombatViews.h, OpenControlsEditor); the copies are
// placed by the preview's ControlLayoutView, so what the player sees while editing
// is what the battle screen will show, kept inside the safe area.
// Main thread only.

#include <string>

#include "combat/ControlLayout.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"

namespace platform {
class Text;
}

namespace combat {

class ControlLayoutEditor : public platform::Component {
  public:
    static ControlLayoutEditor* instance;  // the open editor, or nullptr

    platform::Ref<ControlLayoutView> preview;
    platform::Ref<platform::Text> floatingLabel;  // "Floating joystick: On" / "Off"

    const ControlLayout& working() const { return working_; }
    // Moves a control's copy by a distance in canvas units (y up).
    void Move(const std::string& control, platform::Vec2 by);
    // Scales a control's copy by this much more (or less, when negative).
    void Resize(const std::string& control, float by);
    void ToggleFloating();
    void Reset();
    void Save();
    void Cancel();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Show();
    ControlLayout working_;
    float timeScaleBefore_ = 1;
};

// On a control's copy (move) or on its corner grip (resize): the editor's drags.
class ControlHandle : public platform::Component,
                      public platform::IPointerDownHandler,
                      public platform::IInitializePotentialDragHandler,
                      public platform::IDragHandler {
  public:
    std::string control;
    bool resize = false;
    float homeWidth = 100;  // the control's width at scale 1, canvas units

    void OnPointerDown(platform::PointerEventData& e) override;
    void OnInitializePotentialDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
};

}  // namespace combat
