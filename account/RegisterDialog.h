#pragma once
// "RegisterPage": a new account by e-mail (and optionally a phone). The form sits
// under "content" with the registration rules; the password shows in clear text
// until the eye masks it. "AgreeToggle" (with the links "AgreeToggle/TOU" and
// "AgreeToggle/PP") must be on: "SignBtn" shows "PleaseAgreeTips" otherwise.
// "EmailBtn" / "PhoneBtn" pick the mode (the e-mail stays asked in phone mode),
// "HaveAccount" goes to the login, "closeBtn" closes.
//
// Before anything is sent the e-mail is shown for confirmation (ConfirmPage); a
// successful registration stores the new credentials, opens the login page and
// signs in with them.

#include <memory>

#include "account/AccountType.h"
#include "account/LoginInputItem.h"
#include "account/LoginNetRecords.h"
#include "core/SDialog.h"
#include "platform/engine/Object.h"

namespace platform {
class Toggle;
}

namespace account {

class RegisterDialog : public core::SDialog {
  public:
    AccountType accountType() const { return accountType_; }
    void SwitchTo(AccountType type);
    LoginInputItem* form() const { return form_.get(); }
    // What "SignBtn" does.
    void Sign();

  protected:
    void OnInit() override { SetContentWith("RegisterPage"); }
    void OnEnter() override;
    void InitTouchListener() override;

  private:
    void Send(const LoginNetSendRegister& record);
    void SetAgreeShown(bool agreed);

    std::shared_ptr<LoginInputItem> form_;
    AccountType accountType_ = AccountType::Email;
    platform::Ref<platform::Toggle> agree_;
    platform::Ref<platform::GameObject> pleaseAgree_;
    platform::Ref<platform::GameObject> haveAccount_;
};

}  // namespace account
