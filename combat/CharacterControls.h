#pragma once
// The battle controller. For now its movement part: turns and moves the hero from
// the keys W, S, A, D (or the arrow keys) and the joystick's zones, and switches the rig between
// idle and run.
//
// Calling rules: one per battle scene. The hero is the object tagged "Player"
// (found again each frame while missing); its rig is the CharacterRig on it. The
// joystick zones come from JstPos::instance, when there is one. Main thread only.

#include "combat/CharacterRig.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace combat {

class JstPos;

class CharacterControls : public platform::Component {
  public:
    int MovementSpeed = 5;  // world units (cells) per second
    bool _moving = false;
    platform::Ref<platform::GameObject> hero;
    platform::Ref<CharacterRig> rig;

    static CharacterControls* instance;

    // The direction the held keys and active zones push to, not normalised.
    static platform::Vec2 InputDirection(const JstPos* zones);
    // Facing from the zones (first match wins), then from the keys W, S, A, D in
    // that order (a later key overrides; an arrow counts as its letter);
    // `current` when nothing is pressed.
    static Facing FacingFrom(const JstPos* zones, Facing current);

    // One frame of hero control: facing, then movement.
    void Move();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool FindHero();
};

}  // namespace combat
