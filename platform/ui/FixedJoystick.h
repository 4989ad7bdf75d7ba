#pragma once
// The on-screen joystick of the battle screen: a base fixed in place and a knob
// that follows the pressing finger (or mouse) within the base's radius, and
// springs back to the centre on release.
//
// Horizontal/Vertical are −1..1 with y up (pushing the knob up is +1); the
// direction's length is at most 1. Only the pointer that pressed it moves it.
//
// FloatingJoystickArea makes it a floating joystick: a press anywhere in the
// area's rectangle brings the base under the thumb (its transform's localPosition
// moves it from its home) and the knob follows from there; on release the base
// goes home. The area lies under the joystick and the other controls.

#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"

#include "platform/engine/Component.h"

namespace platform {

class RectTransform;

// The eight 45° sectors around the centre, by the direction's angle.
enum class JoystickZone { None, Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft };

class FixedJoystick : public Component,
                      public IPointerDownHandler,
                      public IDragHandler,
                      public IPointerUpHandler,
                      public IInitializePotentialDragHandler {
  public:
    Ref<RectTransform> background;  // this object's rectangle when not set
    Ref<RectTransform> handle;      // the knob, anchored at the base's centre
    float handleRange = 1;          // knob travel as a fraction of the base radius
    float deadZone = 0;             // shorter pushes read as 0

    float Horizontal() const { return input_->x; }
    float Vertical() const { return input_->y; }
    Vec2 Direction() const { return input_; }
    bool isHeld() const { return held_; }
    JoystickZone zone(float minMagnitude = 0.2f) const { return ZoneOf(input_, minMagnitude); }
    // None when the direction is shorter than minMagnitude.
    static JoystickZone ZoneOf(Vec2 direction, float minMagnitude = 0.2f);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDisable() override;

  private:
    RectTransform* base() const;
    void Follow(Vec2 screen);
    void Release();
    NotCopied<Vec2> input_;
    NotCopied<bool> held_;
    NotCopied<int> pointer_;
};

class FloatingJoystickArea : public Component,
                             public IPointerDownHandler,
                             public IDragHandler,
                             public IPointerUpHandler,
                             public IInitializePotentialDragHandler {
  public:
    Ref<FixedJoystick> joystick;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDisable() override;

  private:
    void Home();
};

}  // namespace platform
