#pragma once
// The archer's arrow: flies in one of four grid directions a fixed step a frame,
// strikes the first enemy it touches (or, shot by a spell, leaves the spell's
// object where it lands), and is gone 0.63 s after it was made or at the first
// wall, whatever it hit.
//
// Calling rules: the object carries a box trigger collider on a kinematic body
// and a sprite drawn pointing up; the caster sets direction, isFly, isSpell and
// idSpell before it wakes. Main thread only.

#include "platform/engine/Component.h"
#include "platform/physics/Collider2D.h"

namespace combat {

class ArrowScript : public platform::Component {
  public:
    int direction = 0;  // 0 down, 1 up, 2 left, 3 right
    bool isFly = false;
    bool isSpell = false;
    int idSpell = 0;
    float speed = 3.5f;  // the step a frame is 1 / speed world units
    float numDamageEnemy = 0;
    bool isEnemy = false;

    static constexpr float kLife = 0.63f;  // seconds

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;

  private:
    void Pose();
    void Leave(int spellObject, int id, float timeAlive);
};

}  // namespace combat
