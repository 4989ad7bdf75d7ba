/*
 * Passes strings to NetLog::Body and compares the text it returns for logging. JSON comes back
 * with its secret values replaced by ***, other text is escaped or withheld, and long bodies are
 * cut. The tests share no state, as each call depends on its one argument.
 */
#include "net/NetLog.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using net::NetLog;

TEST(NetLog, PasswordsAreHiddenAndDeepAnswersAreNotWalked) {
    std::string body =
        net::NetLog::Body(R"({"user":"a","Password":"hunter2","inner":{"pwd":"x"}})");
    EXPECT_EQ(body.find("hunter2"), std::string::npos);
    EXPECT_EQ(body.find("\"x\""), std::string::npos);
    EXPECT_NE(body.find("\"user\":\"a\""), std::string::npos);

    // Far deeper than any real answer: must not recurse through it.
    std::string deep(200000, '[');
    // The brackets balance, so this is well-formed JSON nested 200000 levels; recursing once per
    // level could exhaust the stack.
    deep += std::string(200000, ']');
    std::string logged = net::NetLog::Body(deep);
    EXPECT_NE(logged.find("not logged"), std::string::npos);
}

TEST(NetLog, BodiesAreLoggedWithoutSecretsEscapedAndCut) {
    struct Case {
        const char* name;
        std::string body;
        std::string logged;
    };
    // Plain text has no fields to mask, so a secret name in it withholds the whole: captcha=583920
    // is 14 bytes and &email=a is 8, hence 22.
    const std::vector<Case> cases = {
        // name, body, as logged
        {"ResetFormHidesTheSecureCode",
         R"({"requestData":{"captcha":"583920","email":"a@b.c","newPassword":"n3w"}})",
         R"({"requestData":{"captcha":"***","email":"a@b.c","newPassword":"***"}})"},
        {"VisitorSessionHidden", R"({"code":200,"data":{"id":"7","token":"tk-1"}})",
         R"({"code":200,"data":{"id":"7","token":"***"}})"},
        {"PayPageAddressHidden",
         R"({"code":200,"data":{"link":"https://pay.example/p?t=9f2","linkType":1}})",
         R"({"code":200,"data":{"link":"***","linkType":1}})"},
        {"TextWithASecretNameIsKeptOut", "captcha=583920&email=a", "(22 bytes, not logged)"},
        {"TextThatIsNoJsonIsEscaped", "<html>\x1b[2J\r\n[error] forged</html>",
         "<html>\\x1b[2J\\r\\n[error] forged</html>"},
        {"JsonKeepsItsOwnEscapesAndLosesRawControls", "{\"m\":\"a\\nb\xC2\x9B\"}",
         "{\"m\":\"a\\nb\\u009b\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NetLog::Body(c.body), c.logged);
    }
    // Plain text and JSON must both be cut. The extra 40 leaves room for the closing note, which
    // gives the uncut size, 1048576 for the first input.
    for (const std::string& big :
         {std::string(1 << 20, 'a'), "{\"data\":\"" + std::string(1 << 20, 'a') + "\"}"}) {
        std::string logged = NetLog::Body(big);
        EXPECT_LE(logged.size(), NetLog::kBodyLimit + 40);
        EXPECT_THAT(logged, testing::EndsWith(std::to_string(big.size()) + " bytes in all]"));
    }
}

}  // namespace
