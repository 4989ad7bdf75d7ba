#pragma once
// "ConfirmPage": asks the player to check the e-mail before registering. Opened
// with the e-mail (std::string) and a callback (std::function<void(bool)>); the
// text node "email" shows the address. "Confirm" closes and calls back with true,
// "Modify" closes and calls back with false (click interval 1 s each); the
// callback runs at most once.

#include <functional>
#include <string>

#include "core/SDialog.h"

namespace account {

class RegisterEmailConfirmDialog : public core::SDialog {
  protected:
    void InitData(const core::EventArgs& args) override;
    void OnInit() override { SetContentWith("ConfirmPage"); }
    void OnEnter() override;
    void InitTouchListener() override;

  private:
    void Answer(bool confirmed);
    std::string email_;
    std::function<void(bool)> callback_;
};

}  // namespace account
