// The account client against the real corvath-server: a player's whole account
// life, from registration to deletion, with the answers the game acts on.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "account/AccountFlows.h"
#include "account/AccountKeys.h"
#include "account/LoginDialog.h"
#include "account/LoginNetManager.h"
#include "core/GameConfig.h"
#include "core/SDialogManager.h"
#include "platform/ui/Text.h"
#include "tests/account/AccountDialogTestSupport.h"
#include "tests/support/BackendServer.h"

namespace {

using namespace account;
using accounttest::AccountDialogTest;

class BackendJourney : public AccountDialogTest {
  protected:
    // The base fixture installs a configuration that points at the loopback service; the one built
    // here replaces it, so the base has to run first and the backend has to be in use before the
    // settings are read.
    void SetUp() override {
        AccountDialogTest::SetUp();
        ASSERT_TRUE(backend.Running());
        backend.UseFromClient();
        core::GameConfig::SetInstance(core::GameConfig::FromSettings());
    }

    // Sends through one sender and waits; the envelope's code and message.
    template <class T, class Send>
    LoginNetManager::Envelope<T> Answer(Send send) {
        // The sender gets a callback that fills this, and returns whether the request went out. T
        // cannot be deduced, so callers name it. When no answer comes within 20 seconds, the
        // expectation fails and a default envelope is returned, so the caller's own checks still
        // run.
        std::optional<LoginNetManager::Envelope<T>> out;
        EXPECT_TRUE(send([&](const LoginNetManager::Envelope<T>& env) { out = env; }));
        EXPECT_TRUE(StepUntil([&] { return out.has_value(); }, std::chrono::seconds(20)));
        return out.value_or(LoginNetManager::Envelope<T>{});
    }
    LoginNetManager::Envelope<LoginNetBackLogin> Login(const std::string& pwd) {
        LoginNetSendLogin r;
        r.email = kEmail;
        r.password = pwd;
        return Answer<LoginNetBackLogin>([&](auto cb) { return client().SendLogin(r, cb, false); });
    }

    static constexpr const char* kEmail = "ana@example.com";
    // A member of the fixture, so each test starts a server of its own.
    testsupport::BackendServer backend;
};

// One long story in which each step builds on the account left by the one before. ASSERT stands
// where the rest would make no sense after a failure, EXPECT where the story can go on.
TEST_F(BackendJourney, RegisterSignInResetAndDelete) {
    LoginNetSendRegister reg;
    reg.email = kEmail;
    reg.password = "Fjord-Lantern-71";
    auto registered =
        Answer<nlohmann::json>([&](auto cb) { return client().SendRegisterAccount(reg, cb); });
    ASSERT_TRUE(registered.isSuccess()) << registered.code << " " << registered.message;
    EXPECT_EQ(client().account, kEmail);
    // The same record sent a second time has to be refused, and with words the player can read.
    auto again =
        Answer<nlohmann::json>([&](auto cb) { return client().SendRegisterAccount(reg, cb); });
    EXPECT_FALSE(again.isSuccess());
    EXPECT_FALSE(again.message.empty()) << "a taken e-mail is said so";

    auto wrong = Login("not-the-password");
    EXPECT_FALSE(wrong.isSuccess());
    EXPECT_TRUE(wrong.isEmailOrPwdError()) << wrong.code << " " << wrong.message;
    // What the login page shows for it.
    auto page = Open<LoginDialog>();
    // The wrong login was answered to the test's own callback, before the page was open, so the
    // answer is handed to the client's error handler here.
    client().OnLoginError({}, wrong);
    EXPECT_TRUE(Shown(*page, "content/errorPassword"));
    // The mark shows the server's words after ServerText has made them plain and short, so the raw
    // message is not what to compare with.
    EXPECT_EQ(Node(*page, "content/email/errorEmail")->GetComponent<platform::Text>()->text,
              AccountFlows::ServerText(wrong.message));

    auto signedIn = Login("Fjord-Lantern-71");
    ASSERT_TRUE(signedIn.isSuccess()) << signedIn.message;
    const std::string id = client().loginId;
    EXPECT_TRUE(client().LoginIdNumber().has_value()) << id << ": the pay side reads it";
    // The account id is itself a settings key, and its value is the account's slot. The first
    // account gets 1; a missing key would read as -99.
    EXPECT_EQ(Int(id), 1);
    EXPECT_EQ(Str(keys::kCurLoginId), id);
    auto refreshed =
        Answer<LoginNetBackRefreshToken>([&](auto cb) { return client().SendRefreshToken(cb); });
    EXPECT_TRUE(refreshed.isSuccess()) << "the account id alone names the player";
    ASSERT_TRUE(client().SendLogout(nullptr));

    LoginNetSendGetSecureCode ask;
    ask.email = kEmail;
    ASSERT_TRUE(Answer<LoginEmpty>([&](auto cb) {
                    return client().SendGetSecureCode(ask, cb);
                }).isSuccess());
    // Read from the server's side, as the answer to the client does not carry the code.
    const std::string code = backend.LatestCode(kEmail);
    ASSERT_FALSE(code.empty());
    LoginNetSendResetPwd reset;
    reset.email = kEmail;
    // Six digits that are sure to be wrong: "000000", or "111111" in the case that the real code
    // is "000000".
    reset.captcha = code == "000000" ? "111111" : "000000";
    reset.newPassword = "Ember-Sextant-38";
    auto badCode =
        Answer<LoginNetBackResetPwd>([&](auto cb) { return client().SendResetPwd(reset, cb); });
    EXPECT_EQ(badCode.code, 1002201) << "the code the reset page marks";
    reset.captcha = code;
    ASSERT_TRUE(Answer<LoginNetBackResetPwd>([&](auto cb) {
                    return client().SendResetPwd(reset, cb);
                }).isSuccess());
    // The reset has to do both: the old password stops working and the new one opens the same
    // account.
    EXPECT_FALSE(Login("Fjord-Lantern-71").isSuccess());
    ASSERT_TRUE(Login("Ember-Sextant-38").isSuccess());
    EXPECT_EQ(client().loginId, id);
    // Still 1 and not 2: signing in again must not hand out a second slot.
    EXPECT_EQ(Int(id), 1) << "the returning account keeps its slot";

    auto deleted = Answer<bool>([&](auto cb) { return client().SendDeleteAccount(cb); });
    ASSERT_TRUE(deleted.isSuccess()) << deleted.message;
    // Deletion also signs the client out. The login after it uses the password that worked a
    // moment ago, so its refusal can only come from the missing account.
    EXPECT_FALSE(client().isLogin());
    EXPECT_FALSE(Login("Ember-Sextant-38").isSuccess()) << "the account is gone";
}

}  // namespace
