// The account client against the loopback account service: what goes out, what the
// answers leave in memory and in the stored settings.

#include "account/LoginNetManager.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/AccountKeys.h"
#include "account/LoginUIManager.h"
#include "core/Currency.h"
#include "core/PlayerPrefsMgr.h"
#include "platform/engine/Application.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecureStore.h"
#include "tests/account/AccountTestSupport.h"

namespace {

using account::LoginNetManager;
using account::LoginNetSendLogin;
using accounttest::AccountTest;
using core::PlayerPrefsMgr;
namespace keys = account::keys;

// Only the e-mail and password are filled in, and the phone keeps its default. A test below
// expects that default to go out as an empty string.
LoginNetSendLogin Login(const std::string& email, const std::string& password) {
    LoginNetSendLogin r;
    r.email = email;
    r.password = password;
    return r;
}

class LoginNetManagerTest : public AccountTest {};

// --- one request at a time

struct BusyCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and contain
    // only letters and digits.
    const char* name;
    // Starts the second request; returns what the sender returned. *called is set when
    // its callback runs.
    std::function<bool(LoginNetManager&, bool* called)> send;
};

// Takes the parameter through WithParamInterface because AccountTest already supplies the test
// base. Deriving from TestWithParam as well would bring in a second testing::Test.
class BusyClient : public AccountTest, public testing::WithParamInterface<BusyCase> {};

// A refusal has three signs, and all are checked: the sender returns false, its callback stays
// silent, and the service sees no extra request. The parameter supplies the second sender, while
// the first request is a login that the service holds back.
TEST_P(BusyClient, RefusesEverySenderWhileARequestIsInFlight) {
    service.AddAccount("ana@example.com", "", "secret1");
    SignIn("ana@example.com", "secret1");  // some senders need a login
    ASSERT_TRUE(client().isLogin());
    // Counted after the sign-in, so that request is already included. The held login then accounts
    // for the whole difference of one expected at the end.
    const size_t before = service.server().RequestCount();
    // The hold has to be in place before the login is sent. Otherwise the answer could arrive
    // early and the second sender would meet an idle client.
    service.Hold("login");
    bool firstDone = false;
    ASSERT_TRUE(client().SendLogin(
        Login("ana@example.com", "secret1"), [&](const auto&) { firstDone = true; }, false));
    ASSERT_TRUE(client().isRequesting());
    // Starting a login clears the id. Without putting one back, a sender such as logout would be
    // refused because nobody is signed in, and the case would pass without testing the busy check.
    client().loginId = "48213377";  // as if still signed in while the login runs

    bool called = false;
    EXPECT_FALSE(GetParam().send(client(), &called));
    service.Release("login");
    ASSERT_TRUE(StepUntil([&] { return firstDone; }));
    // Gives a wrongly queued second request time to go out, or a late callback time to run, before
    // the two checks below.
    Run(0.2f);
    EXPECT_FALSE(called) << "a refused request never calls back";
    EXPECT_EQ(service.server().RequestCount(), before + 1) << "only the first went out";
}

// name, second request
INSTANTIATE_TEST_SUITE_P(
    Senders, BusyClient,
    testing::Values(BusyCase{"Login",
                             [](LoginNetManager& c, bool* called) {
                                 return c.SendLogin(
                                     Login("bo@example.com", "secret2"),
                                     [called](auto&) { *called = true; }, false);
                             }},
                    BusyCase{"Register",
                             [](LoginNetManager& c, bool* called) {
                                 account::LoginNetSendRegister r;
                                 r.email = "bo@example.com";
                                 r.password = "secret2";
                                 return c.SendRegisterAccount(r,
                                                              [called](auto&) { *called = true; });
                             }},
                    BusyCase{"SecureCode",
                             [](LoginNetManager& c, bool* called) {
                                 account::LoginNetSendGetSecureCode r;
                                 r.email = "ana@example.com";
                                 return c.SendGetSecureCode(r, [called](auto&) { *called = true; });
                             }},
                    BusyCase{"Reset",
                             [](LoginNetManager& c, bool* called) {
                                 return c.SendResetPwd({}, [called](auto&) { *called = true; });
                             }},
                    BusyCase{"Visitor",
                             [](LoginNetManager& c, bool* called) {
                                 return c.SendVisitorLogin([called](auto&) { *called = true; });
                             }},
                    BusyCase{"Refresh",
                             [](LoginNetManager& c, bool* called) {
                                 return c.SendRefreshToken([called](auto&) { *called = true; });
                             }},
                    BusyCase{"Delete",
                             [](LoginNetManager& c, bool* called) {
                                 return c.SendDeleteAccount([called](auto&) { *called = true; });
                             }},
                    BusyCase{"Logout",
                             [](LoginNetManager& c, bool* called) {
                                 return c.SendLogout([called](auto&) { *called = true; });
                             }},
                    BusyCase{"QuietLogin",
                             [](LoginNetManager& c, bool* called) {
                                 // The credentials must be stored first. With none stored, the
                                 // quiet login returns true and calls back at once with false, so
                                 // this case would fail for a reason unrelated to the busy client.
                                 account::LoginUIManager::SetLastUserAccount("ana@example.com");
                                 account::LoginUIManager::SetLastUserPwd("secret1");
                                 return c.QuiteLoginLastUser([called](bool) { *called = true; });
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- slots and stored keys

TEST_F(LoginNetManagerTest, AnAccountKeepsItsSlotAcrossLogoutAndANewOneTakesTheNext) {
    // Follows the slot numbers through three logins. The counter user_index counts as 1 until the
    // first logout writes 2. Ana's return reuses her stored 1, but the next logout still moves the
    // counter from 2 to 3, so Bo gets 3 and slot 2 goes to neither account.
    const std::string ana = service.AddAccount("ana@example.com", "", "secret1");
    const std::string bo = service.AddAccount("bo@example.com", "", "secret2");

    ASSERT_EQ(SignIn("ana@example.com", "secret1"), ana);
    // The slot is stored under the account id itself, so the id doubles as a settings key. That is
    // why an id equal to another key's name needs the special handling tested further down.
    EXPECT_EQ(Int(ana), 1);
    EXPECT_EQ(Int(keys::kCurLoginIndex), 1);
    EXPECT_EQ(Str(keys::kCurLoginId), ana);
    EXPECT_FALSE(Has(keys::kUserIndex)) << "read with its default 1, not written by a login";

    // Logout completes before it returns: the settings are read straight afterwards without
    // stepping the client. A null callback is accepted.
    ASSERT_TRUE(client().SendLogout(nullptr));
    EXPECT_EQ(Int(keys::kUserIndex), 2);
    EXPECT_EQ(Int(keys::kCurLoginIndex), 2);
    EXPECT_FALSE(Has(keys::kCurLoginId));

    ASSERT_EQ(SignIn("ana@example.com", "secret1"), ana);
    EXPECT_EQ(Int(ana), 1) << "a returning account gets its old slot back";
    EXPECT_EQ(Int(keys::kCurLoginIndex), 1);

    ASSERT_TRUE(client().SendLogout(nullptr));
    ASSERT_EQ(SignIn("bo@example.com", "secret2"), bo);
    EXPECT_EQ(Int(bo), 3) << "user_index went 1 -> 2 -> 3 over two logouts";
    EXPECT_EQ(Int(keys::kCurLoginIndex), 3);
}

TEST_F(LoginNetManagerTest, LogoutWithNobodySignedInIsRefusedAndTouchesNothing) {
    account::LoginUIManager::SetLastUserAccount("ana@example.com");
    account::LoginUIManager::SetLastUserPwd("secret1");
    // An index other than the default makes a stray advance visible, since it would read 5. The
    // stored account and password do the same for a stray clearing.
    PlayerPrefsMgr::SetInt(keys::kUserIndex, 4);
    PlayerPrefsMgr::Save();
    bool called = false;
    EXPECT_FALSE(client().SendLogout([&](auto&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(Str(keys::kUserLastAccount), "ana@example.com");
    EXPECT_EQ(Str(keys::kUserLastPassword), "secret1");
    EXPECT_EQ(Int(keys::kUserIndex), 4);
}

// Two kinds of clearing are told apart here. The last account, phone and password end as empty
// texts, with the account key still present, while the current login id is removed altogether, so
// Has must be false for it.
TEST_F(LoginNetManagerTest, ResetAccountLeavesEmptyLastCredentialsAndNoCurrentLogin) {
    service.AddAccount("ana@example.com", "", "secret1");
    account::LoginUIManager::SetLastUserAccount("ana@example.com");
    account::LoginUIManager::SetLastUserPhone("441234");
    account::LoginUIManager::SetLastUserPwd("secret1");
    SignIn("ana@example.com", "secret1");
    ASSERT_TRUE(Has(keys::kCurLoginId));
    int stops = 0;
    std::optional<int> gems;
    // Installed after the sign-in, so the counts belong to ResetAccount alone. The hooks are
    // static and these lambdas refer to locals of the test, so they must not be called once it has
    // ended.
    LoginNetManager::hooks.stopCheckWebRecharge = [&] { ++stops; };
    LoginNetManager::hooks.setGemBalance = [&](int g) { gems = g; };

    client().ResetAccount();

    EXPECT_TRUE(Has(keys::kUserLastAccount));
    EXPECT_EQ(Str(keys::kUserLastAccount), "");
    EXPECT_EQ(Str(keys::kUserLastPhone), "");
    EXPECT_EQ(Str(keys::kUserLastPassword), "");
    EXPECT_FALSE(Has(keys::kCurLoginId));
    EXPECT_FALSE(client().isLogin());
    EXPECT_TRUE(client().account.empty());
    EXPECT_TRUE(client().phono.empty());
    EXPECT_EQ(gems, 0);
    EXPECT_EQ(stops, 1);
    // The password key stays out of the plain store even while empty.
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(keys::kUserLastPassword));
    EXPECT_EQ(platform::SecureStore::Get(keys::kUserLastPassword), std::string());
}

// --- what goes out

TEST_F(LoginNetManagerTest, AfterLoginTheAccountIdIsTheOnlyCredentialSent) {
    const std::string ana = service.AddAccount("ana@example.com", "", "secret1");
    int polls = 0;
    // Adding the flag counts a call with true as 1 and a call with false as 0. A total of 1
    // therefore means exactly one immediate start, though deferred starts would go unnoticed.
    LoginNetManager::hooks.startCheckWebRecharge = [&](bool atOnce) { polls += atOnce; };
    SignIn("ana@example.com", "secret1");
    EXPECT_EQ(polls, 1) << "the web-recharge poll starts at once";
    auto sent = service.Records("login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["email"], "ana@example.com");
    EXPECT_EQ(sent[0]["phone"], "");
    // This holds for an explicit null and for a missing field alike, because the non-const
    // operator[] of nlohmann::json inserts a null for a key it doesn't find.
    EXPECT_TRUE(sent[0]["user_id"].is_null()) << "the id is cleared before a login";
    EXPECT_EQ(sent[0]["basic"]["product_id"], 21025);

    bool done = false;
    ASSERT_TRUE(client().SendRefreshToken([&](auto&) { done = true; }));
    ASSERT_TRUE(StepUntil([&] { return done; }));
    auto refresh = service.Records("token/refresh");
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0]["user_id"], ana);
    // The exact field count is what rules out a leaked credential: a token or password added to
    // the two expected fields would make it 3, whatever the field was called.
    EXPECT_EQ(refresh[0].size(), 2u) << refresh[0].dump() << ": no token, no password";
}

TEST_F(LoginNetManagerTest, ALoginAnswerWithoutAnAccountIdIsNoLogin) {
    // The scripted answer reports success with code 200 but carries no id. The client must turn
    // that into -1 for the caller and store nothing.
    service.ScriptNext("login", 200, "", nlohmann::json{{"liveUserId", "x"}});
    // Zero serves as the mark for no answer yet. Both 200 and -1 end the wait, so a wrongly
    // accepted login fails the check below instead of timing out.
    int code = 0;
    ASSERT_TRUE(client().SendLogin(
        Login("ana@example.com", "secret1"), [&](const auto& env) { code = env.code; }, false));
    ASSERT_TRUE(StepUntil([&] { return code != 0; }));
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(client().isLogin());
    EXPECT_FALSE(Has(keys::kCurLoginId));
}

TEST_F(LoginNetManagerTest, AnIdThatNamesAStoredKeyGetsNoSlot) {
    // A server that answers with another key's name must not write over that key.
    PlayerPrefsMgr::SetString("profile", "the save");
    // Since a slot is written under the account id, this id would replace the save stored as
    // "profile" with a number. Only the slot is withheld: the login stands and loginId holds the
    // text, but it has no numeric form.
    service.ScriptNext("login", 200, "", nlohmann::json{{"id", "profile"}});
    bool done = false;
    client().SendLogin(
        Login("ana@example.com", "secret1"), [&](auto&) { done = true; }, false);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(Str("profile"), "the save");
    EXPECT_EQ(client().loginId, "profile");
    EXPECT_EQ(client().LoginIdNumber(), std::nullopt);
}

struct IdCase {
    const char* id;
    // Empty when the id has no usable number. This keeps a refused id distinct from the valid id
    // "0", which must give 0.
    std::optional<int32_t> number;
};
class LoginIdNumber : public LoginNetManagerTest, public testing::WithParamInterface<IdCase> {};

// The whole text has to be digits and fit in an int32_t. So "12a" fails on its tail, " 12" on the
// leading space that many parsers skip, and 99999999999 because it exceeds 2147483647.
TEST_P(LoginIdNumber, ReadsOnlyWholeDecimalIdsThatFit) {
    client().loginId = GetParam().id;
    EXPECT_EQ(client().LoginIdNumber(), GetParam().number) << GetParam().id;
}

// id, as the pay requests read it
INSTANTIATE_TEST_SUITE_P(Ids, LoginIdNumber,
                         testing::Values(IdCase{"48213377", 48213377}, IdCase{"", std::nullopt},
                                         IdCase{"12a", std::nullopt},
                                         IdCase{"99999999999", std::nullopt},
                                         IdCase{" 12", std::nullopt}, IdCase{"0", 0}));

// --- deletion

TEST_F(LoginNetManagerTest, ARefusedDeletionKeepsTheLoginAndEveryKey) {
    const std::string ana = service.AddAccount("ana@example.com", "", "secret1");
    account::LoginUIManager::SetLastUserAccount("ana@example.com");
    account::LoginUIManager::SetLastUserPwd("secret1");
    SignIn("ana@example.com", "secret1");
    // Scripts a refusal for the next deletion only. The account exists and the client is signed
    // in, so the answer's code is the sole reason for the deletion to fail.
    service.ScriptNext("del", 1002104, "The account is locked");
    std::optional<LoginNetManager::Envelope<bool>> answer;
    ASSERT_TRUE(client().SendDeleteAccount([&](const auto& env) { answer = env; }));
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->code, 1002104);
    EXPECT_EQ(answer->message, "The account is locked");
    EXPECT_EQ(client().loginId, ana);
    EXPECT_EQ(Str(keys::kUserLastPassword), "secret1");
    EXPECT_EQ(Str(keys::kCurLoginId), ana);
    // Signing out writes user_index, so its absence shows that no part of the sign-out ran before
    // the service had agreed.
    EXPECT_FALSE(Has(keys::kUserIndex));
}

TEST_F(LoginNetManagerTest, AConfirmedDeletionSignsOutAndAdvancesTheSlot) {
    const std::string ana = service.AddAccount("ana@example.com", "", "secret1");
    // Stored beforehand so that the empty password expected below proves a clearing and not just a
    // value that was never set.
    account::LoginUIManager::SetLastUserPwd("secret1");
    SignIn("ana@example.com", "secret1");
    std::optional<int> code;
    ASSERT_TRUE(client().SendDeleteAccount([&](const auto& env) { code = env.code; }));
    ASSERT_TRUE(StepUntil([&] { return code.has_value(); }));
    EXPECT_EQ(code, 200);
    EXPECT_FALSE(service.HasAccount(ana));
    EXPECT_EQ(service.Records("del").at(0)["user_id"], ana);
    EXPECT_FALSE(client().isLogin());
    EXPECT_EQ(Str(keys::kUserLastPassword), "");
    // A confirmed deletion advances the counter as a logout does, here from the default 1 to 2, so
    // the next new account doesn't receive the deleted one's slot.
    EXPECT_EQ(Int(keys::kUserIndex), 2);
}

// --- quiet re-login

TEST_F(LoginNetManagerTest, QuietLoginWithoutStoredCredentialsAnswersAtOnce) {
    core::Currency::gems = 12;
    // An optional separates a callback that never ran from one that ran with false. There is no
    // stepping between the call and the check, so the answer has to come synchronously. The return
    // value is still true, unlike the refusal given by a busy client.
    std::optional<bool> result;
    EXPECT_TRUE(client().QuiteLoginLastUser([&](bool ok) { result = ok; }));
    EXPECT_EQ(result, false) << "called back before returning";
    EXPECT_EQ(core::Currency::gems, 0);
    EXPECT_EQ(service.Count("login"), 0u);
}

TEST_F(LoginNetManagerTest, QuietLoginSignsInWithTheStoredCredentialsAndLoadsGems) {
    const std::string ana = service.AddAccount("", "447700900123", "secret1");
    // Only a phone is stored and no e-mail, so the quiet login has to identify the account by
    // phone.
    account::LoginUIManager::SetLastUserPhone("447700900123");
    account::LoginUIManager::SetLastUserPwd("secret1");
    int loading = 0;
    // Stands in for the balance request and answers immediately with 250. The counter shows that a
    // successful quiet login asks for the balance once.
    LoginNetManager::hooks.getGemNum = [&](std::function<void(std::optional<int>)> cb) {
        ++loading;
        cb(250);
    };
    std::optional<bool> result;
    ASSERT_TRUE(client().QuiteLoginLastUser([&](bool ok) { result = ok; }));
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(client().loginId, ana);
    EXPECT_EQ(client().phono, "447700900123");
    EXPECT_EQ(loading, 1);
    EXPECT_EQ(core::Currency::gems, 250);
}

TEST_F(LoginNetManagerTest, ARefusedQuietLoginZeroesTheGems) {
    account::LoginUIManager::SetLastUserAccount("ana@example.com");
    account::LoginUIManager::SetLastUserPwd("changed-elsewhere");
    // No account was added to the service, so the stored credentials are refused. Starting from 40
    // makes the reset to 0 visible.
    core::Currency::gems = 40;
    std::optional<bool> result;
    client().QuiteLoginLastUser([&](bool ok) { result = ok; });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_EQ(core::Currency::gems, 0);
}

// --- time zone

struct ZoneCase {
    int offsetSeconds;
    const char* text;
};
// No client or service is needed, because GetTimeZone is static and depends on the offset set
// through Application.
class TimeZone : public testing::TestWithParam<ZoneCase> {};

// The division by 3600 drops the fraction toward zero. 19800 s is 5.5 hours and gives "+5", while
// -12600 s is -3.5 hours and gives "-3", not "-4". Zero carries no sign.
TEST_P(TimeZone, IsWholeHoursWithAPlusForEastOfUtc) {
    platform::Application::SetTimeZoneOffsetSeconds(GetParam().offsetSeconds);
    EXPECT_EQ(LoginNetManager::GetTimeZone(), GetParam().text);
}

// offset from UTC (s), text sent
INSTANTIATE_TEST_SUITE_P(Zones, TimeZone,
                         testing::Values(ZoneCase{19800, "+5"},   // UTC+5:30
                                         ZoneCase{-10800, "-3"},  // UTC-3
                                         ZoneCase{0, "0"},        //
                                         ZoneCase{-12600, "-3"},  // UTC-3:30
                                         ZoneCase{28800, "+8"}));

TEST_F(LoginNetManagerTest, VisitorLoginSendsTheZoneAndKeepsTheNewIdForNextTime) {
    platform::Application::SetTimeZoneOffsetSeconds(19800);
    std::optional<int> code;
    ASSERT_TRUE(client().SendVisitorLogin([&](const auto& env) { code = env.code; }));
    ASSERT_TRUE(StepUntil([&] { return code.has_value(); }));
    ASSERT_EQ(code, 200);
    auto sent = service.Records("vistorLogin").at(0);
    EXPECT_EQ(sent["timeZone"], "+5");
    // Empty because no visitor id has been stored yet. The id from the answer is then kept under
    // its own key for a later visitor login.
    EXPECT_EQ(sent["userId"], "");
    EXPECT_EQ(Str(keys::kUserLastVistorUserId), client().loginId);
    EXPECT_EQ(toasts, std::vector<std::string>{"Login Successful"});
}

}  // namespace
