#pragma once
// Settings for a whole UI subtree: its opacity, whether its controls react, and
// whether it blocks ray casts (a faded-out page should not catch presses).
// Nested groups multiply their alpha and combine their flags.

#include "platform/engine/Component.h"

namespace platform {

class CanvasGroup : public Component {
  public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha = 1;  // 0..1, multiplies every colour below
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace platform
