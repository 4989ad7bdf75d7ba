/*
 * Gives the account pages a shared form: Init looks up fields and marks by path, and a field the
 * page lacks stays null and is skipped. Two routes lead to the marks: leaving a field runs
 * CheckField for that field alone, while CheckInputTextFormat collects the errors of the form into
 * one tag and redraws the marks from it. Server messages reuse the same text objects, so Init
 * saves the password rule and both type sizes for later. Listeners hold the form weakly, so a
 * shared_ptr must own it before Init runs.
 */
#include "account/LoginInputItem.h"

#include <algorithm>
#include <vector>

#include "account/AccountUi.h"
#include "account/CountryAreCode.h"
#include "account/LoginUIManager.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace account {

using platform::Dropdown;
using platform::GameObject;
using platform::InputField;
using platform::Ref;
using platform::Transform;

namespace {

std::string TextOf(const Ref<InputField>& input) {
    return input ? input->text() : std::string();
}

void SetTextOf(const Ref<InputField>& input, const std::string& s) {
    if (input) input->SetText(s);
}

// Looks at the object's own active flag, not its parents', so the chosen mode counts even while
// the page itself is hidden.
bool Shown(const Ref<GameObject>& root) {
    return root && root->activeSelf();
}

// Blank once trimmed and with every space taken out.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

}  // namespace

template <class T>
T* LoginInputItem::Find(Transform* root, const char* path) {
    Transform* t = root ? root->Find(path) : nullptr;
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return t->gameObject();
    else
        return t->gameObject()->GetComponent<T>();
}

// Call it once per form: BindChecks adds listeners, and a second run on the same fields would add
// them again, so one press on the eye would toggle twice and change nothing.
void LoginInputItem::Init(Transform* root) {
    phoneRoot_ = Find<GameObject>(root, "phone");
    phoneInput_ = Find<InputField>(root, "phone/inputPhone");
    emailRoot_ = Find<GameObject>(root, "email");
    emailInput_ = Find<InputField>(root, "email/inputEmail");
    pwdRoot_ = Find<GameObject>(root, "password");
    pwdInput_ = Find<InputField>(root, "password/inputPassword");
    pwdConfirmRoot_ = Find<GameObject>(root, "passwordConfirm");
    pwdConfirmInput_ = Find<InputField>(root, "passwordConfirm/inputPasswordConfirm");
    errorPhone_ = Find<GameObject>(root, "errorPhone");
    errorEmail_ = Find<platform::Text>(root, "email/errorEmail");
    errorPassword_ = Find<GameObject>(root, "errorPassword");
    // Saved before a server message can overwrite them; ShowPwdMark puts both back.
    if (auto* t = errorPassword_ ? errorPassword_->GetComponent<platform::Text>() : nullptr) {
        pwdRuleText_ = t->text;
        pwdMarkSize_ = t->fontSize;
    }
    // FitText shrinks the type, so the full size is kept as the start for the next message.
    if (errorEmail_) emailErrorSize_ = errorEmail_->fontSize;
    errorPasswordConfirm_ = Find<GameObject>(root, "errorPasswordConfirm");
    codeRoot_ = Find<GameObject>(root, "code");
    codeInput_ = Find<InputField>(root, "code/inputCode");
    errorCode_ = Find<GameObject>(root, "errorCode");
    dropdown_ =
        phoneRoot_ ? Find<Dropdown>(&phoneRoot_->transform(), "inputPhone/dropdown") : nullptr;
    pwdEye_ = Find<GameObject>(root, "password/eye");
    pwdConfirmEye_ = Find<GameObject>(root, "passwordConfirm/eye");

    ShowTagErrorState(InputFormatErrorTag::None);
    if (dropdown_) {
        std::vector<std::string> texts;
        texts.reserve(CountryAreCode::List.size());
        // The options keep the order of List, so the chosen index is also the index of the code,
        // which GetDialCode relies on. A code 44 would show as "+44".
        for (std::string_view code : CountryAreCode::List) texts.push_back("+" + std::string(code));
        dropdown_->ClearOptions();
        dropdown_->AddOptions(texts);
        dropdown_->SetValueWithoutNotify(0);
        dropdown_->RefreshShownValue();
    }
    BindChecks();
}

void LoginInputItem::BindChecks() {
    std::weak_ptr<LoginInputItem> weak = weak_from_this();
    auto bindCheck = [weak](const Ref<InputField>& input) {
        if (!input) return;
        // The input may outlive the form; the weak pointer then makes the listener do nothing.
        input->onEndEdit.AddListener([weak, input](const std::string&) {
            if (auto self = weak.lock()) self->CheckField(input);
        });
    };
    bindCheck(emailInput_);
    bindCheck(pwdInput_);
    bindCheck(pwdConfirmInput_);
    bindCheck(codeInput_);
    // The number takes digits only, whatever the keyboard sends.
    if (Ref<InputField> phone = phoneInput_) {
        phone->onValueChanged.AddListener([phone](const std::string& text) {
            std::string digits;
            for (char c : text)
                if (c >= '0' && c <= '9') digits += c;
            // "12a-3" becomes "123". It is written without notify so that this listener is not
            // called again by its own change.
            if (digits != text && phone) phone->SetTextWithoutNotify(digits);
        });
    }
    auto bindEye = [weak](const Ref<GameObject>& eye, bool confirm) {
        auto* button = eye ? eye->GetComponent<platform::Button>() : nullptr;
        if (!button) return;
        button->onClick.AddListener([weak, confirm] {
            auto self = weak.lock();
            if (!self) return;
            if (confirm)
                self->SetPwdConfirmInputTypeIsPassword(!self->pwdConfirmInputTypeIsPassword());
            else
                self->SetPwdInputTypeIsPassword(!self->pwdInputTypeIsPassword());
        });
    };
    bindEye(pwdEye_, false);
    bindEye(pwdConfirmEye_, true);
    // Keeps the masking the page came with and sets the eye's picture to match it.
    SetMasked(pwdInput_, pwdEye_, pwdInputTypeIsPassword());
    SetMasked(pwdConfirmInput_, pwdConfirmEye_, pwdConfirmInputTypeIsPassword());
}

void LoginInputItem::CheckField(const Ref<InputField>& input) {
    if (!input) return;
    // Spaces alone count as nothing typed; a text with other characters is left untrimmed.
    if (Blank(input->text())) input->SetTextWithoutNotify("");
    const std::string text = input->text();
    // The field is recognised by identity, so one handler serves the four bound inputs. The phone
    // number has no case here; it is checked with the whole form.
    if (input == emailInput_.get()) {
        std::string message;
        bool ok = LoginUIManager::VerifyEmail(text, isRegister, message);
        SetEmailErrorText(message);
        if (errorEmail_) errorEmail_->gameObject()->SetActive(!ok);
    } else if (input == pwdInput_.get()) {
        ShowPwdMark(!LoginUIManager::VerifyPassword(text));
    } else if (input == pwdConfirmInput_.get()) {
        SetMark(errorPasswordConfirm_, !LoginUIManager::IsSamePassword(TextOf(pwdInput_), text));
    } else if (input == codeInput_.get()) {
        SetMark(errorCode_, !LoginUIManager::VerifySecureCode(text));
    }
}

// --- texts

std::string LoginInputItem::GetEmailText() const {
    return TextOf(emailInput_);
}
std::string LoginInputItem::GetPhoneText() const {
    return TextOf(phoneInput_);
}
std::string LoginInputItem::GetPwdText() const {
    return TextOf(pwdInput_);
}
std::string LoginInputItem::GetPwdConfirmText() const {
    return TextOf(pwdConfirmInput_);
}
std::string LoginInputItem::GetSecureCodeText() const {
    return TextOf(codeInput_);
}
void LoginInputItem::SetEmailText(const std::string& s) {
    SetTextOf(emailInput_, s);
}
void LoginInputItem::SetPhoneText(const std::string& s) {
    SetTextOf(phoneInput_, s);
}
void LoginInputItem::SetPwdText(const std::string& s) {
    SetTextOf(pwdInput_, s);
}
void LoginInputItem::SetPwdConfirmText(const std::string& s) {
    SetTextOf(pwdConfirmInput_, s);
}
void LoginInputItem::SetSecureCodeText(const std::string& s) {
    SetTextOf(codeInput_, s);
}

// The code without its plus sign, or an empty string when there is no dropdown or its value lies
// outside List.
std::string LoginInputItem::GetDialCode() const {
    if (!dropdown_) return "";
    const int i = dropdown_->value();
    if (i < 0 || i >= static_cast<int>(CountryAreCode::List.size())) return "";
    return std::string(CountryAreCode::List[static_cast<size_t>(i)]);
}

bool LoginInputItem::SelectDialCode(const std::string& code) {
    if (!dropdown_) return false;
    const auto& list = CountryAreCode::List;
    // The plus sign is added only for display, so the bare code has to be passed. When nothing
    // matches, the selection stays as it was.
    auto it = std::find(list.begin(), list.end(), code);
    if (it == list.end()) return false;
    dropdown_->SetValue(static_cast<int>(it - list.begin()));
    return true;
}

// --- masking

void LoginInputItem::SetMasked(const Ref<InputField>& input, const Ref<GameObject>& eye,
                               bool masked) {
    if (input) {
        input->contentType =
            masked ? platform::ContentType::Password : platform::ContentType::Standard;
        input->SetTextWithoutNotify(input->text());  // shows the text in the new form
    }
    if (auto* image = eye ? eye->GetComponent<platform::UIImage>() : nullptr)
        image->sprite =
            platform::Resources::Load<platform::Sprite>(masked ? "UI/EyeShut" : "UI/EyeOpen");
}

bool LoginInputItem::pwdInputTypeIsPassword() const {
    // The content type itself is the state, so there is no separate flag to keep in step.
    return pwdInput_ && pwdInput_->contentType == platform::ContentType::Password;
}
void LoginInputItem::SetPwdInputTypeIsPassword(bool masked) {
    SetMasked(pwdInput_, pwdEye_, masked);
}
bool LoginInputItem::pwdConfirmInputTypeIsPassword() const {
    return pwdConfirmInput_ && pwdConfirmInput_->contentType == platform::ContentType::Password;
}
void LoginInputItem::SetPwdConfirmInputTypeIsPassword(bool masked) {
    SetMasked(pwdConfirmInput_, pwdConfirmEye_, masked);
}

// --- checks and marks

InputFormatErrorTag LoginInputItem::GetInputFormatErrorTag() {
    auto tag = InputFormatErrorTag::None;
    // The e-mail is checked only while its root is shown, so in the login page's phone mode a
    // malformed one cannot block the login.
    if (emailInput_ && Shown(emailRoot_)) {
        std::string message;
        bool ok = LoginUIManager::VerifyEmail(emailInput_->text(), isRegister, message);
        SetEmailErrorText(message);
        tag = ok ? InputFormatErrorTag::None : InputFormatErrorTag::Email;
    }
    // Exactly Phone: it carries the Email bit, so both marks show.
    if (phoneInput_ && Shown(phoneRoot_) && phoneInput_->text().empty())
        tag = InputFormatErrorTag::Phone;
    // From here on errors are added: an empty phone (5) and a refused password (8) give 13, which
    // still contains both Phone and Email.
    if (codeInput_ && !LoginUIManager::VerifySecureCode(codeInput_->text()))
        tag |= InputFormatErrorTag::SecureCode;
    if (pwdInput_ && !LoginUIManager::VerifyPassword(pwdInput_->text()))
        tag |= InputFormatErrorTag::Pwd;
    // Both fields must exist, so a page with a single password skips this.
    if (pwdInput_ && pwdConfirmInput_ &&
        !LoginUIManager::IsSamePassword(pwdInput_->text(), pwdConfirmInput_->text()))
        tag |= InputFormatErrorTag::PwdConfirm;
    return tag;
}

void LoginInputItem::SetMark(const Ref<GameObject>& mark, bool shown) {
    if (mark) mark->SetActive(shown);
}

// Only adds marks; those already shown stay. ShowTagErrorState does the clearing.
void LoginInputItem::UpdateTagErrorState(InputFormatErrorTag tag) {
    using T = InputFormatErrorTag;
    if (tag == T::None) return;
    // Contains wants all the bits: Email alone is 4, and 4 & 5 = 4 is not 5, so there is no phone
    // mark. Phone is 5, and 5 & 4 = 4, so the e-mail test below passes as well.
    if (Contains(tag, T::Phone)) SetMark(errorPhone_, true);
    if (Contains(tag, T::Email) && errorEmail_) errorEmail_->gameObject()->SetActive(true);
    if (Contains(tag, T::SecureCode)) SetMark(errorCode_, true);
    if (Contains(tag, T::Pwd)) ShowPwdMark(true);
    if (Contains(tag, T::PwdConfirm)) SetMark(errorPasswordConfirm_, true);
}

// Hides the five marks first, so that nothing is left over from an earlier check.
void LoginInputItem::ShowTagErrorState(InputFormatErrorTag tag) {
    SetMark(errorPhone_, false);
    if (errorEmail_) errorEmail_->gameObject()->SetActive(false);
    SetMark(errorCode_, false);
    ShowPwdMark(false);
    SetMark(errorPasswordConfirm_, false);
    UpdateTagErrorState(tag);
}

// The dialogs stop on any result but None, with the marks already drawn.
InputFormatErrorTag LoginInputItem::CheckInputTextFormat() {
    InputFormatErrorTag tag = GetInputFormatErrorTag();
    ShowTagErrorState(tag);
    return tag;
}

void LoginInputItem::SetEmailErrorText(const std::string& text) {
    if (!errorEmail_) return;
    // With rich text on, tags in a server message would be read as markup instead of shown.
    errorEmail_->supportRichText = false;
    errorEmail_->text = text;
    // The text is set first because FitText measures what is there and may cut it. Starting from
    // the saved size lets a short message after a long one return to full size.
    AccountUi::FitText(*errorEmail_, emailErrorSize_, kMinErrorSize);
}

void LoginInputItem::ShowEmailError(const std::string& text) {
    if (!errorEmail_) return;
    SetEmailErrorText(text);
    errorEmail_->gameObject()->SetActive(true);
}

void LoginInputItem::ShowPwdMark(bool shown) {
    if (!errorPassword_) return;
    // A mark shown by the length rule says the rule, whatever it said before.
    if (auto* t = errorPassword_->GetComponent<platform::Text>(); t && shown) {
        // ShowPwdError may have replaced the text and shrunk the type. When the mark is being
        // hidden, both are left as they are.
        t->text = pwdRuleText_;
        t->fontSize = pwdMarkSize_;
    }
    SetMark(errorPassword_, shown);
}

void LoginInputItem::ShowPwdError(const std::string& text) {
    if (!errorPassword_) return;
    if (auto* t = errorPassword_->GetComponent<platform::Text>()) {
        t->supportRichText = false;
        t->text = text;
        AccountUi::FitText(*t, pwdMarkSize_, kMinErrorSize);
    }
    // Goes past ShowPwdMark, which would put the rule text back over this message.
    SetMark(errorPassword_, true);
}

void LoginInputItem::HidePhoneMark() {
    SetMark(errorPhone_, false);
}

}  // namespace account
