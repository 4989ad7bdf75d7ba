#pragma once
// On each of the hero's four attack areas (children "Right", "Left", "Front",
// "Back" of the hero, each with a trigger collider): passes the enemies that come
// in and go out to the hero's character, whose melee blows and area spells strike
// them. The hero's character takes no targets from its other contacts.

#include "platform/engine/Component.h"
#include "platform/physics/Collider2D.h"

namespace combat {

class AttackArea : public platform::Component {
  public:
    void OnTriggerEnter2D(platform::Collider2D* other) override;
    void OnTriggerExit2D(platform::Collider2D* other) override;
};

}  // namespace combat
