#pragma once
// The hub's mail button: Open() runs the purchase gate (sign-up invitation or login
// dialog while the player cannot buy) and, when it passes, opens the mailbox. Put on
// the button's object; it binds the button's click at start.

#include "platform/engine/Component.h"

namespace pay {

class OpenMail : public platform::Component {
  public:
    OpenMail() = default;
    OpenMail(const OpenMail&) = default;

    static void Open();
    void Start() override;
};

}  // namespace pay
