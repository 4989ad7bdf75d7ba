#pragma once
// "ForgetPasswordPage": asks the server to mail a secure code to the e-mail (the
// form sits directly on the page). "ConfirmBtn" (0.5 s) sends; success opens the
// password reset for that e-mail. "closeBtn" goes back to the login.

#include <memory>

#include "account/LoginInputItem.h"
#include "core/SDialog.h"

namespace account {

class ForgotPasswordDialog : public core::SDialog {
  public:
    LoginInputItem* form() const { return form_.get(); }
    void Confirm();

  protected:
    void OnInit() override { SetContentWith("ForgetPasswordPage"); }
    void OnEnter() override;
    void InitTouchListener() override;

  private:
    std::shared_ptr<LoginInputItem> form_;
};

}  // namespace account
