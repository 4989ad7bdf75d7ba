// The login, registration, confirmation, invitation, password and no-network pages,
// pressed and typed into as a player does, against the loopback account service.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/AccountKeys.h"
#include "account/DialogMask.h"
#include "account/ForgotPasswordDialog.h"
#include "account/LoginDialog.h"
#include "account/LoginUIManager.h"
#include "account/NoNetWorkDialog.h"
#include "account/RegisterDialog.h"
#include "account/RegisterEmailConfirmDialog.h"
#include "account/RegisterGuideDialog.h"
#include "account/ResetPasswordDialog.h"
#include "core/Currency.h"
#include "core/GameConfig.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/account/AccountDialogTestSupport.h"

namespace {

using namespace account;
using accounttest::AccountDialogTest;
using testsupport::AccountTestService;

class LoginDialogs : public AccountDialogTest {
  protected:
    // Fills the login page and presses "LoginBtn".
    void LogIn(const LoginDialog& d, const std::string& email, const std::string& pwd) {
        // The texts are set on the form directly; only the press goes through the input system.
        d.form()->SetEmailText(email);
        d.form()->SetPwdText(pwd);
        Press(d, "LoginBtn");
    }
    // Both conditions are needed: the count says that the request reached the service, and
    // isRequesting that the client is done with the answer. Waiting for the count alone would let
    // the checks run too early. Requests that follow one another are covered by waiting for the
    // last one.
    bool AnswerIn(const std::string& path, size_t count = 1) {
        return StepUntil([&] { return service.Count(path) >= count && !client().isRequesting(); });
    }
};

// --- login

TEST_F(LoginDialogs, ALoginStoresTheCredentialsClosesAndLoadsTheGems) {
    const std::string id = service.AddAccount("ana@example.com", "", "secret1");
    // Answers at once with 75, so the gem count is in place as soon as the login has been handled.
    LoginNetManager::hooks.getGemNum = [](auto cb) { cb(75); };
    auto d = Open<LoginDialog>();
    LogIn(*d, "ana@example.com", "secret1");
    ASSERT_TRUE(AnswerIn("login"));
    // Asked of the dialog manager and not of d, which would keep the object alive after the page
    // has closed.
    EXPECT_FALSE(IsOpen<LoginDialog>());
    EXPECT_EQ(toasts, std::vector<std::string>{"Login Successful"});
    EXPECT_EQ(client().loginId, id);
    EXPECT_EQ(Str(keys::kUserLastAccount), "ana@example.com");
    EXPECT_EQ(Str(keys::kUserLastPassword), "secret1");
    EXPECT_EQ(core::Currency::gems, 75);
}

TEST_F(LoginDialogs, PhoneModeSendsTheDialCodeFollowedByTheNumber) {
    // The service knows the phone as dial code and number in one string, without a plus sign: "44"
    // and "1234".
    service.AddAccount("", "441234", "secret1");
    auto d = Open<LoginDialog>();
    Press(*d, "PhoneBtn");
    EXPECT_TRUE(Shown(*d, "content/phone"));
    EXPECT_FALSE(Shown(*d, "content/email"));
    ASSERT_TRUE(d->form()->SelectDialCode("44"));
    // The plus sign belongs to the label only; the request checked below carries plain digits.
    EXPECT_EQ(
        Node(*d, "content/phone/inputPhone/dropdown/label")->GetComponent<platform::Text>()->text,
        "+44");
    Type(*d, "content/phone/inputPhone", "1234");
    d->form()->SetPwdText("secret1");
    // The e-mail row is hidden in phone mode but is still part of the form. Emptying it settles
    // what the request's "email" has to be.
    d->form()->SetEmailText("");
    Press(*d, "LoginBtn");
    ASSERT_TRUE(AnswerIn("login"));
    auto sent = service.Records("login").at(0);
    EXPECT_EQ(sent["phone"], "441234");
    EXPECT_EQ(sent["email"], "");
    EXPECT_EQ(Str(keys::kUserLastPhone), "441234");
    EXPECT_TRUE(client().isLogin());
}

TEST_F(LoginDialogs, AnEmptyPhoneMarksThePhoneAndTheEmailAndSendsNothing) {
    auto d = Open<LoginDialog>();
    Press(*d, "PhoneBtn");
    d->form()->SetPwdText("secret1");
    // The password is filled in, so its bit must be missing from the tag.
    EXPECT_EQ(d->form()->GetInputFormatErrorTag(), InputFormatErrorTag::Phone);
    Press(*d, "LoginBtn");
    Run(0.2f);
    EXPECT_TRUE(Shown(*d, "content/errorPhone"));
    // The e-mail row is hidden in phone mode, so Shown would be false whatever the mark's state.
    // activeSelf looks at the mark alone.
    EXPECT_TRUE(Node(*d, "content/email/errorEmail")->activeSelf())
        << "Phone includes the e-mail bit";
    EXPECT_FALSE(Shown(*d, "content/errorPassword"));
    // Counted by the server over all paths, so no request of another kind slipped out either.
    EXPECT_EQ(service.server().RequestCount(), 0u);
    EXPECT_TRUE(IsOpen<LoginDialog>());
}

TEST_F(LoginDialogs, WithoutNetworkTheNoticeReplacesThePage) {
    // Set before the press, because the login is refused on this state without trying to send.
    platform::Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
    auto d = Open<LoginDialog>();
    LogIn(*d, "ana@example.com", "secret1");
    Run(0.3f);
    EXPECT_FALSE(Live<LoginDialog>());
    EXPECT_TRUE(IsOpen<NoNetWorkDialog>());
    // The notice comes from the client's own check, not from a request that failed.
    EXPECT_EQ(service.server().RequestCount(), 0u);
}

TEST_F(LoginDialogs, ALoginThatGetsNoAnswerShowsTheNoNetworkNotice) {
    // Here the device still counts as online, and the failure shows only when the request finds no
    // server. The player ends on the same notice as without a network.
    service.server().Stop();
    auto d = Open<LoginDialog>();
    LogIn(*d, "ana@example.com", "secret1");
    // AnswerIn cannot be used, as a stopped server counts no requests; the end of the client's
    // request is the only sign.
    ASSERT_TRUE(StepUntil([&] { return !client().isRequesting(); }));
    Run(0.3f);
    EXPECT_FALSE(Live<LoginDialog>());
    EXPECT_TRUE(IsOpen<NoNetWorkDialog>());
    EXPECT_FALSE(client().isLogin());
}

// One answer to a login and its effect on the page. The two flags are separate: a refusal can
// leave the page open without a mark, and a forced one closes it.
struct RefusalCase {
    const char* name;
    int code;
    const char* message;
    bool marked;
    bool stillOpen;
};

class LoginRefused : public LoginDialogs, public testing::WithParamInterface<RefusalCase> {};

TEST_P(LoginRefused, MarksTheFieldsOnlyForAWrongPasswordWithAMessage) {
    const RefusalCase& c = GetParam();
    // Scripts the service's next login answer, so the case needs no account there.
    service.ScriptNext("login", c.code, c.message);
    auto d = Open<LoginDialog>();
    LogIn(*d, "ana@example.com", "secret1");
    ASSERT_TRUE(AnswerIn("login"));
    Run(0.3f);
    EXPECT_EQ(IsOpen<LoginDialog>(), c.stillOpen);
    EXPECT_FALSE(client().isLogin());
    EXPECT_TRUE(toasts.empty());
    // Stored at the attempt, whatever the answer.
    EXPECT_EQ(Str(keys::kUserLastPassword), "secret1");
    // With the page closed there are no fields left to look at, so the "Forced" case ends here.
    if (!c.stillOpen) return;
    auto live = core::SDialogManager::instance().GetDialog<LoginDialog>();
    EXPECT_EQ(Shown(*live, "content/email/errorEmail"), c.marked);
    EXPECT_EQ(Shown(*live, "content/errorPassword"), c.marked);
    if (!c.marked) return;
    // The server's words go under the e-mail only; the password mark has a fixed text of its own.
    EXPECT_EQ(Node(*live, "content/email/errorEmail")->GetComponent<platform::Text>()->text,
              c.message);
    // The password is long enough; the mark says what is wrong with it now ...
    auto* pwdMark = Node(*live, "content/errorPassword")->GetComponent<platform::Text>();
    // "secret1" has 7 characters and passes the length rule, so this text can only come from the
    // server's refusal.
    EXPECT_EQ(pwdMark->text, "Check the password");
    // ... and the length rule's own text once the rule marks it.
    live->form()->SetPwdText("");
    // The field was emptied first because typing continues the text that is there: "secret1abc"
    // has 10 characters and would pass the length rule.
    Type(*live, "content/password/inputPassword", "abc");
    EXPECT_TRUE(Shown(*live, "content/errorPassword"));
    // The same mark serves both reasons, so its text has to change with the reason.
    EXPECT_EQ(pwdMark->text, "The password has at least 6 characters");
}

// name, code, message, fields marked, page still open
INSTANTIATE_TEST_SUITE_P(
    Answers, LoginRefused,
    testing::Values(RefusalCase{"WrongPassword", AccountTestService::kWrongCredentials,
                                "Wrong e-mail or password.", true, true},
                    RefusalCase{"WithoutMessage", AccountTestService::kWrongCredentials, "", false,
                                true},
                    RefusalCase{"Forced", 1002203, "Signed in on another device", false, false},
                    RefusalCase{"Rejected", 1002501, "Too many attempts", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginDialogs, ALongServerMessageStaysOnTheLineUnderTheField) {
    std::string longer;
    // 35 characters eight times make 280, far more than one line under the field can hold.
    // Cyrillic letters take two bytes each, so a cut by bytes would show up as well.
    for (int i = 0; i < 8; ++i) longer += "Ваш аккаунт временно заблокирован. ";
    service.ScriptNext("login", AccountTestService::kWrongCredentials, longer);
    auto d = Open<LoginDialog>();
    LogIn(*d, "ana@example.com", "secret1");
    ASSERT_TRUE(AnswerIn("login"));
    Run(0.2f);
    auto live = core::SDialogManager::instance().GetDialog<LoginDialog>();
    ASSERT_TRUE(live);
    auto* error = Node(*live, "content/email/errorEmail")->GetComponent<platform::Text>();
    ASSERT_TRUE(Shown(*live, "content/email/errorEmail"));
    // The text's preferred width against the width of its own node: the message has to fit on the
    // line, not merely be clipped by it.
    EXPECT_LE(error->PreferredSize().x,
              error->GetComponent<platform::RectTransform>()->rect().width);
    EXPECT_EQ(error->text.rfind("Ваш аккаунт", 0), 0u) << "it starts as the server wrote it";
    EXPECT_NE(error->text.find("\u2026"), std::string::npos) << "and says it was cut";

    // A short message afterwards has the full size again.
    live->MarkWrongCredentials("Wrong e-mail or password.");
    EXPECT_EQ(error->text, "Wrong e-mail or password.");
    EXPECT_EQ(error->fontSize, 18);
}

TEST_F(LoginDialogs, TheEyeSwitchesBetweenMaskedAndClearPassword) {
    auto d = Open<LoginDialog>();
    platform::InputField* pwd = Input(*d, "content/password/inputPassword");
    d->form()->SetPwdText("secret1");
    EXPECT_TRUE(d->form()->pwdInputTypeIsPassword());
    // One bullet for each of the seven characters. Only the displayed text changes with the eye;
    // the form's value stays as it is.
    EXPECT_EQ(pwd->displayText(), "•••••••");
    Press(*d, "content/password/eye");
    EXPECT_EQ(pwd->displayText(), "secret1");
    Press(*d, "content/password/eye");
    EXPECT_EQ(pwd->displayText(), "•••••••");
}

TEST_F(LoginDialogs, EndingAnEditChecksThatField) {
    auto d = Open<LoginDialog>();
    // Three blanks count as no input: the field is emptied and then marked as an empty one.
    Type(*d, "content/email/inputEmail", "   ");
    EXPECT_EQ(d->form()->GetEmailText(), "") << "blank input is emptied";
    EXPECT_TRUE(Shown(*d, "content/email/errorEmail"));
    Type(*d, "content/password/inputPassword", "abc");
    EXPECT_TRUE(Shown(*d, "content/errorPassword"));
    Type(*d, "content/password/inputPassword", "def");  // typing goes on from "abc"
    // Exactly six characters, the shortest password that passes, so the mark from "abc" has to go.
    EXPECT_EQ(d->form()->GetPwdText(), "abcdef");
    EXPECT_FALSE(Shown(*d, "content/errorPassword"));
    // A letter outside ASCII is accepted in an e-mail and clears the mark left by the blanks.
    Type(*d, "content/email/inputEmail", "zoë@example.com");
    EXPECT_FALSE(Shown(*d, "content/email/errorEmail"));
}

// --- registration

class RegisterDialogs : public LoginDialogs {
  protected:
    // Opens the registration page and fills it in without submitting. The agreement starts
    // switched off, so one flip turns it on; with agree false it is left as it opens.
    std::shared_ptr<RegisterDialog> Filled(const std::string& email, const std::string& pwd,
                                           const std::string& confirm, bool agree = true) {
        auto d = Open<RegisterDialog>();
        d->form()->SetEmailText(email);
        d->form()->SetPwdText(pwd);
        d->form()->SetPwdConfirmText(confirm);
        if (agree) Flip(*d, "AgreeToggle");
        return d;
    }
};

TEST_F(RegisterDialogs, WithoutTheAgreementNothingGoesOn) {
    auto d = Filled("ana@example.com", "secret1", "secret1", false);
    EXPECT_FALSE(Shown(*d, "PleaseAgreeTips"));
    Press(*d, "SignBtn");
    // The tip and the "HaveAccount" node take turns: refusing shows the one and hides the other,
    // and agreeing turns that round.
    EXPECT_TRUE(Shown(*d, "PleaseAgreeTips"));
    EXPECT_FALSE(Shown(*d, "HaveAccount"));
    EXPECT_FALSE(Live<RegisterEmailConfirmDialog>());
    Flip(*d, "AgreeToggle");
    EXPECT_FALSE(Shown(*d, "PleaseAgreeTips"));
    EXPECT_TRUE(Shown(*d, "HaveAccount"));
}

TEST_F(RegisterDialogs, EmptyPasswordsAreBothMarked) {
    // The two passwords are equal here, so both marks come from their being empty and not from a
    // mismatch.
    auto d = Filled("ana@example.com", "", "");
    EXPECT_EQ(d->form()->GetInputFormatErrorTag(),
              InputFormatErrorTag::Pwd | InputFormatErrorTag::PwdConfirm);
    Press(*d, "SignBtn");
    EXPECT_TRUE(Shown(*d, "content/errorPassword"));
    EXPECT_TRUE(Shown(*d, "content/errorPasswordConfirm"));
    EXPECT_FALSE(Live<RegisterEmailConfirmDialog>());
}

TEST_F(RegisterDialogs, ASpaceInTheEmailHasItsOwnMessage) {
    // Everything but the blank is in order, so the message can only be about the blank.
    auto d = Filled("ana b@example.com", "secret1", "secret1");
    Press(*d, "SignBtn");
    EXPECT_EQ(Node(*d, "content/email/errorEmail")->GetComponent<platform::Text>()->text,
              "Invalid email format. No spaces allowed.");
}

TEST_F(RegisterDialogs, ThePasswordShowsInClearUntilTheEyeMasksIt) {
    auto d = Filled("ana@example.com", "secret1", "secret1");
    // The opposite of the login page, where the password starts masked: here the first press on
    // the eye hides it.
    EXPECT_EQ(Input(*d, "content/password/inputPassword")->displayText(), "secret1");
    Press(*d, "content/password/eye");
    EXPECT_EQ(Input(*d, "content/password/inputPassword")->displayText(), "•••••••");
}

TEST_F(RegisterDialogs, ModifyGoesBackAndConfirmRegistersAndSignsIn) {
    auto d = Filled("ana@example.com", "secret1", "secret1");
    Press(*d, "SignBtn");
    auto confirm = core::SDialogManager::instance().GetDialog<RegisterEmailConfirmDialog>();
    ASSERT_TRUE(confirm && confirm->isOpen());
    EXPECT_EQ(Node(*confirm, "email")->GetComponent<platform::Text>()->text, "ana@example.com");
    Press(*confirm, "Modify");
    Run(0.3f);
    // Up to this point the confirmation has only asked; going back must leave the service
    // untouched.
    EXPECT_EQ(service.server().RequestCount(), 0u);
    EXPECT_TRUE(IsOpen<RegisterDialog>());

    // The same page is used again with its texts and its agreement still in place, so nothing is
    // filled in a second time.
    Press(*d, "SignBtn");
    // Looked up again after the second press, so the checks do not go on with the pointer taken
    // before "Modify".
    confirm = core::SDialogManager::instance().GetDialog<RegisterEmailConfirmDialog>();
    Press(*confirm, "Confirm");
    // The client signs in by itself once the registration has worked, so waiting for the login
    // covers both requests.
    ASSERT_TRUE(AnswerIn("login"));
    Run(0.3f);
    EXPECT_EQ(service.Count("register"), 1u);
    EXPECT_EQ(toasts, std::vector<std::string>{"Register Successful"});
    EXPECT_FALSE(Live<RegisterDialog>());
    EXPECT_FALSE(IsOpen<LoginDialog>()) << "the login that follows closes it again";
    EXPECT_TRUE(client().isLogin());
    EXPECT_EQ(Str(keys::kUserLastAccount), "ana@example.com");
    // An empty string and not "(absent)": registering by e-mail writes the phone key too, with
    // nothing in it.
    EXPECT_EQ(Str(keys::kUserLastPhone), "");
    EXPECT_EQ(Str(keys::kUserLastPassword), "secret1");
    EXPECT_EQ(Str(keys::kUserLastVistorUserId), "") << "registered while logged out";
}

TEST_F(RegisterDialogs, TheConfirmationCallsBackOnce) {
    int calls = 0;
    std::function<void(bool)> cb = [&](bool) { ++calls; };
    auto d = Open<RegisterEmailConfirmDialog>({std::string("ana@example.com"), cb});
    // The buttons are pressed on their components because the fixture's Press runs a frame after
    // each. All three presses therefore land before the page can close, and only the first may
    // count, even with "Modify" following "Confirm".
    Node(*d, "Confirm")->GetComponent<platform::Button>()->Press();
    Node(*d, "Confirm")->GetComponent<platform::Button>()->Press();
    Node(*d, "Modify")->GetComponent<platform::Button>()->Press();
    Run(0.3f);
    EXPECT_EQ(calls, 1);
}

// A refused registration. Both cases use the same code, so the message alone decides between a
// toast and the notice.
struct RegisterFailCase {
    const char* name;
    const char* message;
    const char* toast;  // nullptr: the no-network notice instead
};
class RegisterRefused : public RegisterDialogs,
                        public testing::WithParamInterface<RegisterFailCase> {};

TEST_P(RegisterRefused, ShowsTheMessageOrTheNoNetworkNotice) {
    // Scripts the refusal itself, so the account does not have to exist at the service.
    service.ScriptNext("register", AccountTestService::kAccountExists, GetParam().message);
    auto d = Filled("ana@example.com", "secret1", "secret1");
    Press(*d, "SignBtn");
    Press(*core::SDialogManager::instance().GetDialog<RegisterEmailConfirmDialog>(), "Confirm");
    ASSERT_TRUE(AnswerIn("register"));
    Run(0.3f);
    if (GetParam().toast) {
        // The server's words follow a fixed "Register Error: ", and the page stays open for
        // another try.
        EXPECT_EQ(toasts, std::vector<std::string>{GetParam().toast});
        EXPECT_TRUE(IsOpen<RegisterDialog>());
    } else {
        EXPECT_TRUE(toasts.empty());
        EXPECT_FALSE(Live<RegisterDialog>());
        EXPECT_TRUE(IsOpen<NoNetWorkDialog>());
    }
    // Unlike a login, which stores the password at the attempt, so a refused registration must
    // leave the key missing.
    EXPECT_FALSE(Has(keys::kUserLastPassword)) << "only a registration that worked is stored";
}

// name, server message, toast
INSTANTIATE_TEST_SUITE_P(
    Answers, RegisterRefused,
    testing::Values(RegisterFailCase{"WithMessage", "This account is already registered.",
                                     "Register Error: This account is already registered."},
                    RegisterFailCase{"WithoutMessage", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- forgotten password

TEST_F(LoginDialogs, ASecureCodeResetsThePasswordAndSignsIn) {
    // The old password is never typed; the account only has to exist for the service to issue a
    // code.
    service.AddAccount("ana@example.com", "", "old-secret");
    auto forgot = Open<ForgotPasswordDialog>();
    forgot->form()->SetEmailText("ana@example.com");
    Press(*forgot, "ConfirmBtn");
    ASSERT_TRUE(AnswerIn("password/find"));
    Run(0.3f);
    EXPECT_EQ(toasts, std::vector<std::string>{"Send Secure Code Successful"});
    auto reset = core::SDialogManager::instance().GetDialog<ResetPasswordDialog>();
    ASSERT_TRUE(reset && reset->isOpen());
    // The reset page takes over the address from the page before it, so the player does not enter
    // it twice.
    EXPECT_EQ(reset->email(), "ana@example.com");

    // Passwords that match and are long enough leave the code as the only thing that can be wrong.
    reset->form()->SetSecureCodeText("0000");
    reset->form()->SetPwdText("new-secret");
    reset->form()->SetPwdConfirmText("new-secret");
    Press(*reset, "ConfirmBtn");
    // The first request to this path. The second try further down waits for "login" instead, as a
    // count of 1 would already be met here.
    ASSERT_TRUE(AnswerIn("password/reset"));
    EXPECT_TRUE(Shown(*reset, "errorCode")) << "a wrong code marks the code field";
    EXPECT_EQ(toasts.back(), "Error: The secure code is wrong or has expired.");
    // A failed reset must not store the new password, which the account does not have yet.
    EXPECT_FALSE(Has(keys::kUserLastPassword));

    reset->form()->SetSecureCodeText(service.LatestCode("ana@example.com"));
    Run(0.6f);  // past the button's click interval
    Press(*reset, "ConfirmBtn");
    // A reset that worked is followed by a login with the new password, so its answer is the last
    // one to wait for.
    ASSERT_TRUE(AnswerIn("login"));
    Run(0.3f);
    EXPECT_TRUE(client().isLogin());
    EXPECT_FALSE(IsOpen<LoginDialog>());
    EXPECT_EQ(Str(keys::kUserLastAccount), "ana@example.com");
    EXPECT_EQ(Str(keys::kUserLastPassword), "new-secret");
}

TEST_F(LoginDialogs, TheNoNetworkNoticeRunsItsCallbackOnce) {
    int calls = 0;
    std::function<void()> cb = [&] { ++calls; };
    auto d = Open<NoNetWorkDialog>({cb});
    // Both presses fall into the same frame, before the notice can close, so "OK" and then
    // "closeBtn" count as one answer.
    Node(*d, "OK")->GetComponent<platform::Button>()->Press();
    Node(*d, "closeBtn")->GetComponent<platform::Button>()->Press();
    Run(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Live<NoNetWorkDialog>());
}

TEST_F(LoginDialogs, TheInvitationNamesTheGameAndLeadsToTheRegistration) {
    auto d = Open<RegisterGuideDialog>();
    // The name has to come from the configuration and not from a text left in the template.
    EXPECT_EQ(Node(*d, "gameName")->GetComponent<platform::Text>()->text,
              core::GameConfig::instance().GameName);
    Press(*d, "signUpBtn");
    EXPECT_TRUE(IsOpen<RegisterDialog>());
    EXPECT_FALSE(IsOpen<RegisterGuideDialog>());
}

// --- purchase gate

struct GateCase {
    const char* name;
    const char* account;
    const char* phone;
    bool signedIn;
    bool result;
    bool invitation;  // else the login page, when refused
};
class PurchaseGate : public LoginDialogs, public testing::WithParamInterface<GateCase> {};

TEST_P(PurchaseGate, LetsASignedInPlayerBuyAndSendsOthersToTheRightPage) {
    const GateCase& c = GetParam();
    LoginUIManager::SetLastUserAccount(c.account);
    LoginUIManager::SetLastUserPhone(c.phone);
    // A login id is all that makes the client signed in, so no request to the service is needed.
    if (c.signedIn) client().loginId = "48213377";
    // The check opens the page itself when it refuses, so it has to run before the two checks
    // below look for one.
    EXPECT_EQ(LoginUIManager::CheckValidBuy(), c.result);
    // The invitation is for a player with neither an e-mail nor a phone on record; one of the two
    // is enough to get the login page. For "EmailSignedOut" this expects false here and true on
    // the next line, and a signed-in player sees neither.
    EXPECT_EQ(IsOpen<RegisterGuideDialog>(), !c.result && c.invitation);
    EXPECT_EQ(IsOpen<LoginDialog>(), !c.result && !c.invitation);
}

// name, last e-mail, last phone, signed in, may buy, invitation shown
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseGate,
    testing::Values(GateCase{"NeverSignedUp", "", "", false, false, true},
                    GateCase{"EmailSignedOut", "ana@example.com", "", false, false, false},
                    GateCase{"PhoneSignedOut", "", "441234", false, false, false},
                    GateCase{"SignedIn", "ana@example.com", "", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- mask

TEST_F(LoginDialogs, TheMaskDimsTheSceneExactlyWhileADialogIsLive) {
    // The mask is created before a dialog is open, so its hidden state can be checked first.
    DialogMask* mask = DialogMask::Ensure();
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->gameObject()->activeSelf());
    auto d = Open<LoginDialog>();
    EXPECT_TRUE(mask->gameObject()->activeSelf());
    Press(*d, "closeBtn");
    // Press runs a single frame, so the page is still closing at this point. The mask has to last
    // as long as the animation, or the scene would light up behind a page still in view.
    EXPECT_TRUE(mask->gameObject()->activeSelf()) << "while the close animation plays";
    Run(0.3f);
    EXPECT_FALSE(mask->gameObject()->activeSelf());
}

}  // namespace
