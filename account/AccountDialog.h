#pragma once
// "AccountPage": who is logged in, with login and sign-up when nobody is ("noUser",
// "noUser/login", "noUser/signUp") and logout and account deletion when somebody is
// ("haveLogin", "haveLogin/Logout", "haveLogin/Cancel"); "accountText" names the
// account (its phone, else its e-mail, else "No User"); "TAC", "PP" and "CU" open
// the terms, the privacy page and the contact page; "closeBtn" closes.
//
// While open it refreshes whenever any dialog closes (a login opened from here).
// Deleting the account wipes everything stored on the device and ends the app, but
// only after the server confirmed the deletion.

#include "core/SDialog.h"

namespace account {

class AccountDialog : public core::SDialog {
  public:
    void Refresh();
    void Logout();
    void AskDeletion();

  protected:
    void OnInit() override { SetContentWith("AccountPage"); }
    void OnEnter() override;
    void OnClose() override;
    void InitTouchListener() override;

  private:
    void Delete();

    int accountTextSize_ = 0;  // the page's type size for the account's name
};

}  // namespace account
