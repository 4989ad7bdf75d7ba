#pragma once
// "SignUpGuidePage": invites the player to sign up (the purchase gate opens it when
// no account was ever used here). "gameName" shows the application name of the
// SDK; "closeBtn" closes; "signUpBtn" closes and opens the registration.

#include "core/SDialog.h"

namespace account {

class RegisterGuideDialog : public core::SDialog {
  protected:
    void OnInit() override { SetContentWith("SignUpGuidePage"); }
    void OnEnter() override;
    void InitTouchListener() override;
};

}  // namespace account
