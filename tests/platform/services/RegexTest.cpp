/*
 * Checks a regex wrapper in two ways: a table of patterns and subjects runs through one
 * parameterised test, and a malformed pattern must throw while the object is being built.
 */
#include "platform/services/Regex.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Regex;

struct Case {
    const char* pattern;
    // A std::string so that a row can hold arbitrary bytes: the subject with 0xff must give false,
    // not an exception.
    std::string subject;
    bool matches;
};

class RegexMatch : public testing::TestWithParam<Case> {};

TEST_P(RegexMatch, FollowsUnicodeRules) {
    Regex re(GetParam().pattern);
    EXPECT_EQ(re.Matches(GetParam().subject), GetParam().matches)
        << GetParam().pattern << " on \"" << GetParam().subject << "\"";
}

// pattern, subject, matches
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexMatch,
    testing::Values(Case{R"(^\w+$)", "Zoë", true},        // Latin-1 letter
                    Case{R"(^\w+$)", "пример", true},     // Cyrillic
                    Case{R"(^\w+$)", "用户", true},       // Han
                    Case{R"(^\d+$)", "١٢٣", true},        // Arabic-Indic digits
                    Case{R"(^\d+$)", "12a", false},       //
                    Case{R"(^[a-z]+$)", "abc\n", false},  // no match before a final newline
                    Case{R"(^\w+$)", std::string("a\xff"), false},  // not UTF-8
                    Case{R"(b)", "abc", true}));                    // unanchored search

TEST(Regex, ABadPatternSaysWhere) {
    try {
        Regex re("([a-z]");
        // Reached only if the constructor accepts the unclosed group.
        FAIL() << "compiled";
    } catch (const std::invalid_argument& e) {
        // The message has to quote the whole pattern.
        EXPECT_NE(std::string(e.what()).find("([a-z]"), std::string::npos);
    }
}

}  // namespace
