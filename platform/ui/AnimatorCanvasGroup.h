#pragma once
// Lets the Animator on this object fade it: a clip curve named "alpha" drives
// the CanvasGroup here (added when missing). For page and tip animations.

#include "platform/engine/Component.h"

namespace platform {

class AnimatorCanvasGroup : public Component {
  public:
    AnimatorCanvasGroup() = default;
    AnimatorCanvasGroup(const AnimatorCanvasGroup&) = default;

    void Awake() override;
};

}  // namespace platform
