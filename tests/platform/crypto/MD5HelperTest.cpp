// The request-signature digest: upper-case hex of MD5 over the ASCII form of the text.

#include "platform/crypto/MD5Helper.h"

#include <gtest/gtest.h>

namespace {

using platform::MD5Helper;

TEST(MD5Helper, DigestsAsciiTextInUpperCaseHex) {
    EXPECT_EQ(MD5Helper::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(MD5Helper::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(MD5Helper, EachNonAsciiCharacterCountsAsOneQuestionMark) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // input, the ASCII text that must give the same digest
        {"\xc3\xa9", "?"},  // 2-byte character
        {"a\xe4\xb8\xad"
         "b",
         "a?b"},                      // 3-byte character
        {"\xf0\x9f\x98\x80!", "?!"},  // 4-byte character
        {"\xc3\xa9\xc3\xa9", "??"},   // two in a row
        {"x\xc3", "x?"},              // cut-off sequence
        {"\x80\x80z", "??z"},         // stray continuation bytes
        {"\xe4\xb8"
         "a",
         "?a"},  // short sequence, then ASCII
    };
    for (const auto& [input, ascii] : cases) {
        EXPECT_EQ(MD5Helper::CreateMD5(input), MD5Helper::CreateMD5(ascii)) << ascii;
    }
}

}  // namespace
