// The input rules of the account forms and the table of dial codes.

#include "account/LoginUIManager.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "account/CountryAreCode.h"

namespace {

using account::LoginUIManager;

// One address tried against both forms. The two flags agree in all rows, so the forms differ only
// in the message they give for an address containing a space.
struct EmailCase {
    const char* name;
    std::string email;
    bool loginOk;
    bool registerOk;
    // Expected even when the address is accepted: VerifyEmail fills the message in either case, so
    // callers must go by the returned bool and not by whether there is text.
    const char* registerMessage;
};

class VerifyEmail : public testing::TestWithParam<EmailCase> {};

TEST_P(VerifyEmail, FollowsTheFormRules) {
    const EmailCase& c = GetParam();
    std::string message;
    EXPECT_EQ(LoginUIManager::VerifyEmail(c.email, false, message), c.loginOk);
    EXPECT_EQ(message, "Invalid email address.") << "the login message is always this one";
    EXPECT_EQ(LoginUIManager::VerifyEmail(c.email, true, message), c.registerOk);
    EXPECT_EQ(message, c.registerMessage);
}

constexpr const char* kInvalid = "Invalid email address.";
// Given at registration for a space anywhere, even at the end. A trailing newline doesn't count as
// a space here and gets the general message.
constexpr const char* kSpaces = "Invalid email format. No spaces allowed.";

// name, e-mail, ok at login, ok at registration, message at registration
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyEmail,
    testing::Values(
        EmailCase{"Plain", "ana@example.com", true, true, kInvalid},
        EmailCase{"DotsDashesUnderscores", "ana.b-c_d@mail.ex-ample.co", true, true, kInvalid},
        EmailCase{"UnicodeLetterBeforeAt", "zoë@example.com", true, true, kInvalid},
        EmailCase{"HanBeforeAt", "用户@example.com", true, true, kInvalid},
        EmailCase{"ArabicIndicDigitsBeforeAt", "١٢٣@example.com", true, true, kInvalid},
        EmailCase{"UnicodeDigitsInDomain", "ana@١٢٣.com", true, true, kInvalid},
        EmailCase{"UnicodeLetterInDomain", "ana@exämple.com", false, false, kInvalid},
        EmailCase{"SymbolIsNoLetter", "an€a@example.com", false, false, kInvalid},
        EmailCase{"Space", "ana b@example.com", false, false, kSpaces},
        EmailCase{"TrailingSpace", "ana@example.com ", false, false, kSpaces},
        EmailCase{"Empty", "", false, false, kInvalid},
        EmailCase{"ShortTopLevel", "ana@example.c", false, false, kInvalid},
        EmailCase{"DigitTopLevel", "ana@example.c0m", false, false, kInvalid},
        EmailCase{"TwoAts", "ana@@example.com", false, false, kInvalid},
        EmailCase{"NoAt", "ana.example.com", false, false, kInvalid},
        EmailCase{"TrailingNewline", "ana@example.com\n", false, false, kInvalid},
        EmailCase{"NotUtf8", std::string("an\xff@example.com"), false, false, kInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    std::string text;
    bool password;
    bool secureCode;
};

class Lengths : public testing::TestWithParam<LengthCase> {};

// Five Han characters take 15 bytes in UTF-8. Counting bytes would accept them as a password, but
// as five characters they fail the limit of more than 5 and still pass as a secure code. Three
// such characters are 9 bytes and fail both.
TEST_P(Lengths, CountCharactersNotBytes) {
    EXPECT_EQ(LoginUIManager::VerifyPassword(GetParam().text), GetParam().password);
    EXPECT_EQ(LoginUIManager::VerifySecureCode(GetParam().text), GetParam().secureCode);
}

// name, text, password ok (> 5), secure code ok (> 3)
INSTANTIATE_TEST_SUITE_P(
    Cases, Lengths,
    testing::Values(LengthCase{"Empty", "", false, false}, LengthCase{"Three", "123", false, false},
                    LengthCase{"Four", "1234", false, true},
                    LengthCase{"Five", "12345", false, true},
                    LengthCase{"Six", "123456", true, true},
                    LengthCase{"FiveWideOfFifteenBytes", "密码密码密", false, true},
                    LengthCase{"SixWide", "密码密码密码", true, true},
                    LengthCase{"ThreeWide", "密码密", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two empty texts are equal yet refused, so a form with both fields blank doesn't count as
// confirmed. The comparison is case-sensitive.
TEST(SamePassword, NeedsTwoEqualNonEmptyTexts) {
    EXPECT_TRUE(LoginUIManager::IsSamePassword("secret1", "secret1"));
    EXPECT_FALSE(LoginUIManager::IsSamePassword("", ""));
    EXPECT_FALSE(LoginUIManager::IsSamePassword("secret1", "Secret1"));
    EXPECT_FALSE(LoginUIManager::IsSamePassword("secret1", ""));
}

TEST(CountryAreCode, HoldsTheListedCodesOnceEach) {
    const auto& list = account::CountryAreCode::List;
    EXPECT_EQ(list.size(), 212u);
    EXPECT_EQ(list.front(), "1");
    // Together with the first and last entries, this pins the order of the list. A code inserted
    // near the front would shift "44" away from index 14.
    EXPECT_EQ(list[14], "44");
    EXPECT_EQ(list.back(), "1876");
    // A set drops duplicates, so equal sizes prove that no code occurs twice. The views point into
    // the list's own text and copy nothing.
    std::set<std::string_view> seen(list.begin(), list.end());
    EXPECT_EQ(seen.size(), list.size());
    for (std::string_view code : list)
        EXPECT_EQ(code.find_first_not_of("0123456789"), std::string_view::npos) << code;
}

}  // namespace
