#pragma once
// The full-screen dimming behind dialogs, in the UI manager's mask layer: shown (its
// object and its image) exactly while any dialog is live, so the scene below takes
// no press meanwhile. Ensure() makes the one mask of the UI root when there is none.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class UIImage;
}

namespace account {

class DialogMask : public platform::Component {
  public:
    DialogMask() = default;
    DialogMask(const DialogMask&) = default;

    platform::Ref<platform::UIImage> image;  // the picture on this object when not set

    // The mask of the UI root, made on first call.
    static DialogMask* Ensure();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Refresh();
};

}  // namespace account
