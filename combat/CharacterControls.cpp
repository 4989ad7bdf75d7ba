/*
 * Turns held keys and joystick zones into the hero's facing and steps, once a frame. Update calls
 * Move, which finds the hero and its rig, sets the facing, then adds up a push direction and moves
 * the hero along it. Facing and direction are worked out apart from the same input, so the hero
 * can turn without moving. The _moving flag remembers the last frame, so idle is sent once, when
 * the movement ends.
 */
#include "combat/CharacterControls.h"

#include "combat/Character.h"
#include "combat/JstPos.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace combat {

using platform::Input;
using platform::KeyCode;
using platform::Vec2;

CharacterControls* CharacterControls::instance = nullptr;

namespace {

const platform::ClassState::Registrar kReset("CharacterControls",
                                             [] { CharacterControls::instance = nullptr; });

// Each direction answers to its letter and, as players expect, its arrow; both
// held count once.
bool Held(KeyCode letter, KeyCode arrow) {
    return Input::GetKey(letter) || Input::GetKey(arrow);
}
bool Up() {
    return Held(KeyCode::W, KeyCode::UpArrow);
}
bool Down() {
    return Held(KeyCode::S, KeyCode::DownArrow);
}
bool Left() {
    return Held(KeyCode::A, KeyCode::LeftArrow);
}
bool Right() {
    return Held(KeyCode::D, KeyCode::RightArrow);
}

}  // namespace

void CharacterControls::Awake() {
    instance = this;
}

void CharacterControls::OnDestroy() {
    // A newer controller may have taken the pointer in its Awake, and it must keep it.
    if (instance == this) instance = nullptr;
}

Facing CharacterControls::FacingFrom(const JstPos* z, Facing f) {
    if (z) {
        if (z->directionLeft)
            f = Facing::Left;
        else if (z->directionRight)
            f = Facing::Right;
        else if (z->directionDownLeft || z->directionUpLeft)
            f = Facing::Left;
        else if (z->directionDownRight || z->directionUpRight)
            f = Facing::Right;
        else if (z->directionUp)
            f = Facing::Up;
        else if (z->directionDown)
            f = Facing::Down;
    }
    // The last match wins, so W and D together face right, although the step goes diagonally.
    if (Up()) f = Facing::Up;
    if (Down()) f = Facing::Down;
    if (Left()) f = Facing::Left;
    if (Right()) f = Facing::Right;
    return f;
}

// Pushes add up: A and D cancel to zero, while W with the up zone gives (0, 2), which Move
// normalises.
Vec2 CharacterControls::InputDirection(const JstPos* z) {
    Vec2 v;
    if (Up()) v += {0, 1};
    if (Down()) v += {0, -1};
    if (Left()) v += {-1, 0};
    if (Right()) v += {1, 0};
    if (z) {
        if (z->directionUp) v += {0, 1};
        if (z->directionDown) v += {0, -1};
        if (z->directionLeft) v += {-1, 0};
        if (z->directionRight) v += {1, 0};
        if (z->directionUpLeft) v += {-1, 1};
        if (z->directionDownLeft) v += {-1, -1};
        if (z->directionDownRight) v += {1, -1};
        if (z->directionUpRight) v += {1, 1};
    }
    return v;
}

bool CharacterControls::FindHero() {
    if (!hero) {
        hero = platform::GameObject::FindWithTag("Player");
        // The rig belonged to the former hero, so it is looked up again on the new one.
        rig = nullptr;
    }
    if (hero && !rig) rig = hero->GetComponent<CharacterRig>();
    return static_cast<bool>(hero);
}

void CharacterControls::Update() {
    Move();
}

void CharacterControls::Move() {
    if (!FindHero()) return;
    // A fallen hero stays where it fell.
    if (const Character* c = hero->GetComponent<Character>(); c && c->curHealth <= 0) {
        _moving = false;
        return;
    }
    const JstPos* zones = JstPos::instance;
    if (rig) rig->SetFacing(FacingFrom(zones, rig->facing()));

    const Vec2 v = InputDirection(zones);
    // Without a push there is no direction to normalise. With A and D held the hero faces right
    // but stays idle.
    if (v.x * v.x + v.y * v.y < 1e-10f) {
        if (_moving) {
            if (rig) rig->SetState(CharacterRig::kIdle);
            _moving = false;
        }
        return;
    }
    if (rig) rig->SetState(CharacterRig::kRun);
    // Normalising keeps diagonals at the same speed: at 5 units a second and 0.02 s, W and D move
    // 0.1 in all, about 0.07 on each axis.
    const Vec2 step =
        v.Normalized() * (static_cast<float>(MovementSpeed) * platform::Time::deltaTime());
    hero->transform().Translate({step.x, step.y, 0});
    _moving = true;
}

}  // namespace combat
