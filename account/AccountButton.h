#pragma once
// A button that opens the account dialog: add it to an object with a
// platform::Button (the settings panel's account button, say); at start it binds
// that button's click.

#include "platform/engine/Component.h"

namespace account {

class AccountButton : public platform::Component {
  public:
    AccountButton() = default;
    AccountButton(const AccountButton&) = default;
    void Start() override;
};

}  // namespace account
