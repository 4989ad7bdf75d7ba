#pragma once
// A button that opens the gem shop (ShopDialog) when clicked; put on the button's
// object, it binds the click at start.

#include "platform/engine/Component.h"

namespace pay {

class ShopButton : public platform::Component {
  public:
    ShopButton() = default;
    ShopButton(const ShopButton&) = default;

    static void Open();
    void Start() override;
};

}  // namespace pay
