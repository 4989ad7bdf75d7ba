#pragma once
// The exit portal of a cleared level: whether the hero stands in it, and which
// of the exit button's two pictures shows ([0] "step through", [1] "walk to the
// portal"). The battle controller reads isInPortal when the exit is pressed.
//
// Calling rules: on the portal object with a trigger collider; counts the hero's
// body only (the collider of the object tagged "Player" that is not a trigger:
// its attack areas come and go with its facing). Pushes itself to kDepth at
// start, behind the characters that walk over it. Main thread only.

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace battle {

class PortalScript : public platform::Component {
  public:
    static bool isInPortal;
    static constexpr float kDepth = -5;

    // The exit button's pictures; the battle scene's controller lends them when
    // the portal opens (Refs stay null without one).
    std::array<platform::Ref<platform::GameObject>, 2> buttonExitIcon;

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;
    void OnTriggerStay2D(platform::Collider2D* other) override;
    void OnTriggerExit2D(platform::Collider2D* other) override;
    void OnDestroy() override;

    // Shows the pictures for inside (true) or outside the portal.
    void ShowInside(bool inside);

  private:
    static bool IsHeroBody(const platform::Collider2D* other);
};

}  // namespace battle
