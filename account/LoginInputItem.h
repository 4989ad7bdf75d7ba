#pragma once
// The form helper of the account dialogs: finds the fields of a page under a root
// node, checks them, and shows their error marks. Every node may be missing in a
// given page; every operation skips the missing ones.
//
//   node paths below the root               what
//   phone, phone/inputPhone                 phone root and number input
//   phone/inputPhone/dropdown               dial-code list (CountryAreCode::List)
//   email, email/inputEmail, email/errorEmail   e-mail root, input, error text
//   password, password/inputPassword, password/eye
//   passwordConfirm, passwordConfirm/inputPasswordConfirm, passwordConfirm/eye
//   code, code/inputCode                    secure code
//   errorPhone, errorPassword, errorPasswordConfirm, errorCode   error marks
//
// Made shared (the page's listeners hold it weakly) by the dialog when it enters;
// Init binds the end-of-edit checks and the "eye" switches. Main thread only.

#include <memory>
#include <string>

#include "account/AccountType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Dropdown;
class InputField;
class Text;
class Transform;
}  // namespace platform

namespace account {

class LoginInputItem : public std::enable_shared_from_this<LoginInputItem> {
  public:
    // Registration rules for the e-mail (no spaces, its own message).
    bool isRegister = false;

    // Finds the nodes, hides every error mark, fills the dial-code list and binds
    // the field checks and the eye buttons.
    void Init(platform::Transform* root);

    std::string GetEmailText() const;
    std::string GetPhoneText() const;  // the number as typed, without the dial code
    std::string GetPwdText() const;
    std::string GetPwdConfirmText() const;
    std::string GetSecureCodeText() const;
    void SetEmailText(const std::string& s);
    void SetPhoneText(const std::string& s);
    void SetPwdText(const std::string& s);
    void SetPwdConfirmText(const std::string& s);
    void SetSecureCodeText(const std::string& s);

    // The chosen dial code ("44"); "" without a list.
    std::string GetDialCode() const;
    // Chooses a code of CountryAreCode::List; false when it is not in the list.
    bool SelectDialCode(const std::string& code);
    // Dial code immediately followed by the number: what the server gets.
    std::string GetFullPhone() const { return GetDialCode() + GetPhoneText(); }

    // Masked (true) or clear display of the password and the confirmation.
    bool pwdInputTypeIsPassword() const;
    void SetPwdInputTypeIsPassword(bool masked);
    bool pwdConfirmInputTypeIsPassword() const;
    void SetPwdConfirmInputTypeIsPassword(bool masked);

    // The wrong fields of the form as it stands (also sets the e-mail error text).
    InputFormatErrorTag GetInputFormatErrorTag();
    // Shows the mark of every field whose member the tag contains (hides none).
    void UpdateTagErrorState(InputFormatErrorTag tag);
    // Shows exactly the marks of the tag.
    void ShowTagErrorState(InputFormatErrorTag tag);
    // Computes the tag, shows exactly its marks, returns it.
    InputFormatErrorTag CheckInputTextFormat();
    // The e-mail error text, shown (server text is shown as plain text, on one line).
    void ShowEmailError(const std::string& text);
    // The password mark with a text of its own (a refused login), shown. The length
    // rule's text comes back whenever the rule marks the field.
    void ShowPwdError(const std::string& text);
    void HidePhoneMark();

    platform::GameObject* phoneRoot() const { return phoneRoot_.get(); }
    platform::GameObject* emailRoot() const { return emailRoot_.get(); }

  private:
    template <class T>
    static T* Find(platform::Transform* root, const char* path);
    static void SetMark(const platform::Ref<platform::GameObject>& mark, bool shown);
    static void SetMasked(const platform::Ref<platform::InputField>& input,
                          const platform::Ref<platform::GameObject>& eye, bool masked);
    void BindChecks();
    void CheckField(const platform::Ref<platform::InputField>& input);
    void SetEmailErrorText(const std::string& text);
    void ShowPwdMark(bool shown);

    static constexpr int kMinErrorSize = 14;  // smallest type of an error line

    platform::Ref<platform::GameObject> phoneRoot_, emailRoot_, pwdRoot_, pwdConfirmRoot_,
        codeRoot_;
    platform::Ref<platform::InputField> phoneInput_, emailInput_, pwdInput_, pwdConfirmInput_,
        codeInput_;
    platform::Ref<platform::Dropdown> dropdown_;
    platform::Ref<platform::Text> errorEmail_;
    platform::Ref<platform::GameObject> errorPhone_, errorPassword_, errorPasswordConfirm_,
        errorCode_;
    platform::Ref<platform::GameObject> pwdEye_, pwdConfirmEye_;
    std::string pwdRuleText_;  // the password mark's own text
    int emailErrorSize_ = 18;  // type sizes of the page, before any fitting
    int pwdMarkSize_ = 18;
};

}  // namespace account
