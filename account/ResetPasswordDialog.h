#pragma once
// "ResetPage": a new password with the secure code the server mailed. Opened with
// the e-mail (std::string). The form sits directly on the page ("code",
// "password", "passwordConfirm"); "ConfirmBtn" (0.5 s) sends, "closeBtn" goes back
// to the login. Success stores the new credentials and signs in with them; a wrong
// code marks the code field.

#include <memory>
#include <string>

#include "account/LoginInputItem.h"
#include "core/SDialog.h"

namespace account {

class ResetPasswordDialog : public core::SDialog {
  public:
    LoginInputItem* form() const { return form_.get(); }
    const std::string& email() const { return email_; }
    void Confirm();

  protected:
    void InitData(const core::EventArgs& args) override;
    void OnInit() override { SetContentWith("ResetPage"); }
    void OnEnter() override;
    void InitTouchListener() override;

  private:
    std::shared_ptr<LoginInputItem> form_;
    std::string email_;
};

}  // namespace account
