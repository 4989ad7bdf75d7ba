#pragma once
// "LoginPage": log in by e-mail or phone with the password. The form sits under
// "content" (LoginInputItem); the buttons are "EmailBtn" and "PhoneBtn" (the two
// modes), "CreateAccount" (registration), "ForgetPassword" (secure code),
// "closeBtn" and "LoginBtn" (0.5 s click interval each but the mode buttons).
//
// A login attempt stores the typed credentials as the last ones (the password in
// the protected store) before it is sent; a failed login marks the fields and
// leaves the page open, except for a forced login, which closes it.

#include <memory>

#include "account/AccountType.h"
#include "account/LoginInputItem.h"
#include "core/SDialog.h"

namespace account {

class LoginDialog : public core::SDialog {
  public:
    AccountType accountType() const { return accountType_; }
    void SwitchTo(AccountType type);
    // The form of the open page; nullptr before the page is entered.
    LoginInputItem* form() const { return form_.get(); }
    // The server refused the credentials: e-mail and password marked, its message
    // under the e-mail.
    void MarkWrongCredentials(const std::string& message);
    // What "LoginBtn" does.
    void Login();

  protected:
    void OnInit() override { SetContentWith("LoginPage"); }
    void OnEnter() override;
    void InitTouchListener() override;

  private:
    std::shared_ptr<LoginInputItem> form_;
    AccountType accountType_ = AccountType::Email;
};

}  // namespace account
