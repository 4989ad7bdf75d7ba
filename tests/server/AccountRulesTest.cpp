// Account rules of the backend: registration checks, the login lock-out, single-use
// secure codes and the remote configuration.

#include <thread>

#include <gtest/gtest.h>

#include "tests/server/EngineFixture.h"

namespace servertest {
namespace {

using net::LoginNetType;
using net::PayNetType;

// All three fields are sent each time, with an empty string for the one not used, so a test can
// register or log in by e-mail or by phone with the same body.
nlohmann::ordered_json Credentials(const std::string& email, const std::string& password,
                                   const std::string& phone = "") {
    return {{"email", email}, {"password", password}, {"phone", phone}};
}

// Runs its tests once for each engine in kEngines. The limit of 8 stays above the five failures
// that lock one account, so the two locks can be told apart by their codes.
class AccountRulesTest : public EngineTest {
    // A small address limit, so the per-address lock is reached quickly.
    std::string ServerToml() const override { return "address_failure_limit = 8\n"; }
};

struct RegisterCase {
    const char* name;
    const char* email;
    const char* phone;
    const char* password;
    int code;
};

// Tries good and bad field values and compares the reply codes: 1002100 for a malformed field,
// 1002101 for an e-mail or phone already in use. A five-character password is refused, while six
// Greek letters, twelve bytes in UTF-8, are accepted.
TEST_P(AccountRulesTest, RegistrationChecksItsFields) {
    Client c(*server);
    ASSERT_EQ(c.Account(LoginNetType::Register, Credentials("taken@example.com", "secret1")).code,
              200);
    // name                 email                  phone       password   code
    const RegisterCase cases[] = {
        {"taken e-mail", "Taken@Example.com", "", "secret1", 1002101},
        {"short password", "new@example.com", "", "five5", 1002100},
        {"no at sign", "new.example.com", "", "secret1", 1002100},
        {"space inside", "new one@example.com", "", "secret1", 1002100},
        {"nothing given", "", "", "secret1", 1002100},
        {"phone with letters", "", "44abc", "secret1", 1002100},
        {"phone", "", "441234", "secret1", 200},
        {"same phone", "", "441234", "secret1", 1002101},
        {"six characters", "six@example.com", "", "αβγδεζ", 200},
    };
    // The rows run in order against one server, and the order counts: "same phone" is refused only
    // because the row before it registered 441234.
    for (const auto& k : cases) {
        auto r = c.Account(LoginNetType::Register, Credentials(k.email, k.password, k.phone));
        EXPECT_EQ(r.code, k.code) << k.name << ": " << r.message;
        if (k.code != 200) {
            EXPECT_FALSE(r.message.empty()) << k.name;
        }
    }
    // The phone account logs in by phone, whatever the hidden e-mail input held.
    EXPECT_EQ(c.Account(LoginNetType::Login, Credentials("junk", "secret1", "441234")).code, 200);
}

// Follows one account through its failures: four wrong passwords answer 1002102, the fifth answers
// 1002501, and from then on the lock decides the reply whatever the password.
TEST_P(AccountRulesTest, WrongPasswordsLockTheAccountAfterTheLimit) {
    Client c(*server);
    ASSERT_EQ(c.Account(LoginNetType::Register, Credentials("lock@example.com", "right-one")).code,
              200);
    // The second account logs in from the same client at the end, which shows that the lock
    // belongs to the account and not to the caller.
    ASSERT_EQ(c.Account(LoginNetType::Register, Credentials("other@example.com", "right-one")).code,
              200);
    // Together with the fifth failure and the refused login after it, this makes six attempts at
    // most against the address, below its limit of 8, so 1002502 cannot get in the way.
    for (int i = 1; i <= 4; ++i) {
        auto r = c.Account(LoginNetType::Login, Credentials("lock@example.com", "wrong-one"));
        EXPECT_EQ(r.code, 1002102) << "attempt " << i;
    }
    // The fifth failure locks; then even the right password is refused for a while.
    EXPECT_EQ(c.Account(LoginNetType::Login, Credentials("lock@example.com", "wrong-one")).code,
              1002501);
    auto locked = c.Account(LoginNetType::Login, Credentials("lock@example.com", "right-one"));
    EXPECT_EQ(locked.code, 1002501);
    EXPECT_FALSE(locked.message.empty());
    // Another account is not affected.
    EXPECT_EQ(c.Account(LoginNetType::Login, Credentials("other@example.com", "right-one")).code,
              200);
}

// Each guess uses a different e-mail, so no single account reaches five failures. The last login
// has the right password for an account with no failures of its own, which leaves the address as
// the only reason for 1002502.
TEST_P(AccountRulesTest, ManyFailuresFromOneAddressLockTheAddress) {
    Client c(*server);
    ASSERT_EQ(c.Account(LoginNetType::Register, Credentials("me@example.com", "right-one")).code,
              200);
    // Guessing across accounts (unknown ones too) counts against the address.
    for (int i = 0; i < 8; ++i)
        c.Account(LoginNetType::Login,
                  Credentials("guess" + std::to_string(i) + "@example.com", "whatever"));
    EXPECT_EQ(c.Account(LoginNetType::Login, Credentials("me@example.com", "right-one")).code,
              1002502);
}

// Takes one code through its whole life: requested, missed once, used for a new password, then
// refused when used again.
TEST_P(AccountRulesTest, SecureCodesWorkOnce) {
    Client c(*server);
    ASSERT_EQ(c.Account(LoginNetType::Register, Credentials("forgot@example.com", "old-pass")).code,
              200);
    // Unknown addresses get the same answer and no mail.
    EXPECT_EQ(c.Account(LoginNetType::GetSecureCode, {{"email", "nobody@example.com"}}).code, 200);
    ASSERT_EQ(c.Account(LoginNetType::GetSecureCode, {{"email", "forgot@example.com"}}).code, 200);
    std::string code = server->LatestCode("forgot@example.com");
    ASSERT_EQ(code.size(), 6u) << server->Log();
    // An empty result means no code was sent, although the reply to the request was the same 200
    // as for a known address.
    EXPECT_EQ(server->LatestCode("nobody@example.com"), "");

    // Keeps the e-mail fixed, so the calls below differ only in code and password.
    auto reset = [&](const std::string& captcha, const std::string& password) {
        return c.Account(
            LoginNetType::ResetPwd,
            {{"captcha", captcha}, {"email", "forgot@example.com"}, {"newPassword", password}});
    };
    // Picks a value that is sure to differ from the real code, even if that happens to be 000000.
    std::string wrong = code == "000000" ? "111111" : "000000";
    // One wrong guess must not spend the code, since the next call still succeeds with it.
    EXPECT_EQ(reset(wrong, "new-pass").code, 1002201);
    EXPECT_EQ(reset(code, "new-pass").code, 200);
    EXPECT_EQ(reset(code, "third-pass").code, 1002201);  // used up
    EXPECT_EQ(c.Account(LoginNetType::Login, Credentials("forgot@example.com", "new-pass")).code,
              200);
    // The reset replaces the password, so the old one now counts as a wrong password.
    EXPECT_EQ(c.Account(LoginNetType::Login, Credentials("forgot@example.com", "old-pass")).code,
              1002102);
}

// The counterpart of the single wrong guess above: after five of them the right code is refused
// too, with the same 1002201 as a wrong one.
TEST_P(AccountRulesTest, WrongCodesUseUpTheCode) {
    Client c(*server);
    ASSERT_EQ(c.Account(LoginNetType::Register, Credentials("guess@example.com", "old-pass")).code,
              200);
    ASSERT_EQ(c.Account(LoginNetType::GetSecureCode, {{"email", "guess@example.com"}}).code, 200);
    std::string code = server->LatestCode("guess@example.com");
    std::string wrong = code == "000000" ? "111111" : "000000";
    // The body is built once and only its captcha is swapped later, so the final attempt differs
    // from the failed ones in the code alone.
    nlohmann::ordered_json attempt = {
        {"captcha", wrong}, {"email", "guess@example.com"}, {"newPassword", "new-pass"}};
    for (int i = 0; i < 5; ++i) c.Account(LoginNetType::ResetPwd, attempt);
    attempt["captcha"] = code;
    EXPECT_EQ(c.Account(LoginNetType::ResetPwd, attempt).code, 1002201);
}

// One configuration request and its expected reply. The version sent is the one the client holds,
// with -1 for none; an answered version of -1 means the client's copy is current.
struct ConfigCase {
    const char* name;
    const char* key;
    int version;
    int answeredVersion;  // -2: the request fails
    const char* valueStart;
};

// A client holding version 2 or nothing gets version 3 of the shop with its value, while one
// already holding 3 gets -1. The key is found as Shop and as shop.
TEST_P(AccountRulesTest, RemoteConfigurationAnswersByKeyAndVersion) {
    // name              key                  asked  answered  value starts with
    const ConfigCase cases[] = {
        {"shop, none held", "Shop", -1, 3, R"([{"ProductId":0,"ProductTitle":"Gem Pack 1")"},
        {"shop, current", "Shop", 3, -1, ""},
        {"shop, older", "Shop", 2, 3, "[{"},
        {"seeding's spelling", "shop", -1, 3, "[{"},
        {"level prompt switch", "LevelGuideOpen", -1, 1, "false"},
        {"level prompt data", "LevelGuideData", -1, 1, R"({"IntervalLevel":1,"num":3)"},
        {"play-time data", "GameDurationData", -1, 1, R"({"JumpToClose":0,"IntervalDuration":20)"},
        {"unknown key", "NoSuchKey", -1, -2, ""},
    };
    Client c(*server);
    for (const auto& k : cases) {
        auto r = c.Pay(PayNetType::Get, {{"configKey", k.key}, {"configVersion", k.version}});
        // A failed request has no version or value to compare, so the row ends after the code
        // check.
        if (k.answeredVersion == -2) {
            EXPECT_NE(r.code, 200) << k.name;
            continue;
        }
        ASSERT_EQ(r.code, 200) << k.name << ": " << r.message;
        EXPECT_EQ(r.data["configVersion"], k.answeredVersion) << k.name;
        // Compares only the start of the value, so the long lists need not be repeated here.
        EXPECT_EQ(r.data.value("configVal", "").rfind(k.valueStart, 0), 0u)
            << k.name << ": " << r.data.value("configVal", "");
    }
    // Clients cannot rewrite the catalogue on this server.
    auto set =
        c.Pay(PayNetType::Set, {{"configKey", "Shop"}, {"configVersion", 9}, {"configVal", "[]"}});
    // The refusal alone does not show that nothing was stored, so the next read checks that the
    // version is still 3 and not 9.
    EXPECT_EQ(set.code, 1003005);
    EXPECT_EQ(c.Pay(PayNetType::Get, {{"configKey", "Shop"}, {"configVersion", -1}})
                  .data["configVersion"],
              3);
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountRulesTest, testing::ValuesIn(kEngines), EngineName);

// Shortens the life of a secure code to one second, so a test can outlast it.
class CodeExpiryTest : public EngineTest {
    std::string ServerToml() const override { return "code_ttl_seconds = 1\n"; }
};

TEST_P(CodeExpiryTest, ACodeLeftTooLongNoLongerWorks) {
    Client c(*server);
    ASSERT_EQ(c.Account(LoginNetType::Register, Credentials("late@example.com", "old-pass")).code,
              200);
    ASSERT_EQ(c.Account(LoginNetType::GetSecureCode, {{"email", "late@example.com"}}).code, 200);
    std::string code = server->LatestCode("late@example.com");
    // Without this check a code that was never sent would be refused as well, and the test would
    // pass for the wrong reason.
    ASSERT_FALSE(code.empty());
    // 1.5 seconds leaves half a second beyond the one-second lifetime.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(
        c.Account(LoginNetType::ResetPwd,
                  {{"captcha", code}, {"email", "late@example.com"}, {"newPassword", "new-pass"}})
            .code,
        1002201);
}

// Runs on one engine only, so the wait is paid once.
INSTANTIATE_TEST_SUITE_P(Engines, CodeExpiryTest, testing::Values("sqlite"), EngineName);

// Starts the server with the option that accepts configuration writes, which the server of the
// tests above refuses with 1003005.
class ConfigSetTest : public EngineTest {
    std::string ServerArgs() const override { return "--allow-config-set"; }
};

TEST_P(ConfigSetTest, ASeedingServerTakesTheGamesConfigurationWrites) {
    Client c(*server);
    auto set =
        c.Pay(PayNetType::Set,
              {{"configKey", "GameDurationOpen"}, {"configVersion", 2}, {"configVal", "true"}});
    ASSERT_EQ(set.code, 200) << set.message;
    // Asking with -1, as a client that holds nothing, makes the server send the value along with
    // the version.
    auto got = c.Pay(PayNetType::Get, {{"configKey", "GameDurationOpen"}, {"configVersion", -1}});
    EXPECT_EQ(got.data["configVersion"], 2);
    EXPECT_EQ(got.data["configVal"], "true");
}

INSTANTIATE_TEST_SUITE_P(Engines, ConfigSetTest, testing::Values("sqlite"), EngineName);

}  // namespace
}  // namespace servertest
