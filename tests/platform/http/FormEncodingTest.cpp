/*
 * Checks the text form posts are made of: bytes outside the unreserved set become %XX with
 * upper-case digits, and fields are joined as name=value in the order given. It also checks that
 * header lookup, replacement and removal ignore the case of names.
 */
#include "platform/http/FormEncoding.h"

#include <gtest/gtest.h>

#include "platform/http/HttpHeaders.h"

namespace {

using platform::EncodeForm;
using platform::PercentEncode;

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
    struct Case {
        // A std::string, so that the case with an embedded NUL keeps its three bytes.
        std::string text;
        std::string encoded;
    };
    const std::vector<Case> cases = {
        // text                           encoded
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"ab+/cd==", "ab%2B%2Fcd%3D%3D"},  // Base64 must not turn into spaces or split
        {"&=?#%", "%26%3D%3F%23%25"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},  // UTF-8 byte by byte
        {std::string("a\0b", 3), "a%00b"},
        {"\r\n", "%0D%0A"},
    };
    for (auto& c : cases) EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;
}

TEST(EncodeForm, JoinsFieldsInOrder) {
    EXPECT_EQ(EncodeForm({}), "");
    EXPECT_EQ(EncodeForm({{"request_data", "x+y="}}), "request_data=x%2By%3D");
    // An empty value keeps its equals sign, and names are encoded like values.
    EXPECT_EQ(EncodeForm({{"b", "2"}, {"a", ""}, {"a b", "&"}}), "b=2&a=&a%20b=%26");
}

TEST(HttpHeaders, NamesMatchWhateverTheirCase) {
    platform::HttpHeaders h{{"Set-Cookie", "a=1"}, {"Date", "now"}, {"set-cookie", "b=2"}};
    EXPECT_EQ(h.Get("DATE"), "now");
    EXPECT_EQ(h.Get("set-COOKIE"), "a=1");  // the first of repeated fields
    EXPECT_EQ(h.Get("Missing", "none"), "none");
    // Part of a name is no match.
    EXPECT_FALSE(h.Has("Dat"));

    h.Set("SET-COOKIE", "c=3");  // replaces every repeat, in place of the first
    ASSERT_EQ(h.size(), 2u);
    // The value is new, but the spelling of the first field stays.
    EXPECT_EQ(h.fields()[0], (platform::HttpHeaders::Field{"Set-Cookie", "c=3"}));
    h.Remove("date");
    EXPECT_FALSE(h.Has("Date"));
}

}  // namespace
