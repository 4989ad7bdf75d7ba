#pragma once
// A decoration that plays its animation when the hero walks into it (the
// animator's trigger "Play") and is gone when the animation calls "Death" at its
// end. A curve named "alpha" fades the object's sprite; `burst`, when set, is a
// template shown where it was as the animation begins. Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/NotCopied.h"

namespace platform {
class Animator;
}

namespace battle {

class AnimEnv : public platform::Component {
  public:
    platform::Ref<platform::Animator> anim;
    std::string burst;

    // The end of the animation: the decoration is destroyed.
    void Death();

    void Awake() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;

  private:
    platform::NotCopied<bool> played_;
};

}  // namespace battle
