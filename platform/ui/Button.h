#pragma once
// A push button: onClick runs when a press and a release of the left button
// (or a finger) happen on it, while it is interactable.

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Button() = default;

    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it from code (as a player would: nothing while not interactable).
    void Press();
};

}  // namespace platform
