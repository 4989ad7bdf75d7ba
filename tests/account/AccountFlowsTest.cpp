// Server text as the account screens and the tool show it.

#include "account/AccountFlows.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using account::AccountFlows;

struct TextCase {
    const char* name;
    // The limit counts characters, not bytes, and the ellipsis comes on top of it: 67 characters
    // in, 64 plus "…" out. Control characters are replaced one for one and the spaces are not
    // merged, so "\r\n" leaves two.
    std::string message;
    std::string shown;
};

class ServerText : public testing::TestWithParam<TextCase> {};

TEST_P(ServerText, IsPlainAndShortEnoughForATip) {
    EXPECT_EQ(AccountFlows::ServerText(GetParam().message), GetParam().shown);
}

// Exactly at the default limit, so it must come back without an ellipsis.
const std::string k64(64, 'a');
// "ж" takes two bytes in UTF-8, so this is 64 characters in 128 bytes; a limit in bytes would cut
// it in half.
const std::string kCyrillic64 = [] {
    std::string s;
    for (int i = 0; i < 64; ++i) s += "ж";
    return s;
}();

// name, message, what is shown
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerText,
    testing::Values(TextCase{"Plain", "The account is locked", "The account is locked"},
                    TextCase{"LineEndsAndTabs", "Wrong\r\npassword\t.", "Wrong  password ."},
                    TextCase{"TerminalEscape", "\x1b[2Jcleared", " [2Jcleared"},
                    TextCase{"C1Escape", "\u009b2Jcleared", " 2Jcleared"},
                    TextCase{"LettersBesideC1AreKept", "\u00a0café", "\u00a0café"},
                    TextCase{"SixtyFourKept", k64, k64},
                    TextCase{"LongerIsCut", k64 + "bcd", k64 + "\u2026"},
                    TextCase{"CutCountsCharacters", kCyrillic64 + "жж", kCyrillic64 + "\u2026"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second argument replaces the default limit of 64, so 200 characters under a limit of 300
// stay whole.
TEST(ServerTextForATerminal, KeepsAsMuchAsAsked) {
    const std::string longMessage(200, 'x');
    EXPECT_EQ(AccountFlows::ServerText(longMessage, 300), longMessage);
}

}  // namespace
