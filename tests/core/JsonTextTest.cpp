#include "core/JsonText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct DepthCase {
    const char* name;
    std::string text;
    bool readable;
};

class JsonTextDepth : public ::testing::TestWithParam<DepthCase> {};

// Copying or writing out a document recurses once per level, so text nested deeper
// than anything real must read as no JSON rather than exhaust the stack later.
TEST_P(JsonTextDepth, DeepNestingIsNoJson) {
    const DepthCase& c = GetParam();
    nlohmann::json j = core::JsonText::Parse(c.text);
    EXPECT_EQ(!j.is_discarded(), c.readable);
    if (c.readable) {
        nlohmann::json copy = j;
        EXPECT_EQ(copy.dump(), j.dump());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonTextDepth,
    ::testing::Values(
        //        name               text                                    readable
        DepthCase{"arrays_at_limit", Nested(core::JsonText::kMaxDepth), true},
        DepthCase{"arrays_over", Nested(core::JsonText::kMaxDepth + 1), false},
        DepthCase{"arrays_huge", Nested(300000), false},
        DepthCase{"objects_huge",
                  [] {
                      std::string s;
                      for (int i = 0; i < 300000; ++i) s += "{\"a\":";
                      return s + "1" + std::string(300000, '}');
                  }(),
                  false},
        // Brackets inside strings are text, not nesting.
        DepthCase{"brackets_in_string", "{\"m\":\"" + std::string(300000, '[') + "\"}", true},
        DepthCase{"escaped_quote_in_string",
                  "{\"m\":\"\\\"" + std::string(300000, '{') + "\",\"n\":[1]}", true},
        // Siblings do not add up: only nesting counts.
        DepthCase{"many_siblings",
                  [] {
                      std::string s = "[";
                      for (int i = 0; i < 2000; ++i) s += "[[1]],";
                      return s + "[]]";
                  }(),
                  true},
        DepthCase{"not_json", "{\"a\":", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// An object of n members "k0".."k{n-1}" (values their index), with `repeat` members
// named again at the end with new values.
std::string Members(int n, int repeat = 0) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    for (int i = 0; i < repeat; ++i) text += "\"k" + std::to_string(i) + "\":\"again\",";
    text.back() = '}';
    return text;
}

struct OrderedCase {
    const char* name;
    std::string text;
};

class JsonTextOrdered : public ::testing::TestWithParam<OrderedCase> {};

// The linear ordered read gives exactly the library's own ordered document: member
// order, repeated members (first place, last value), nesting, every kind of value,
// and no document for text that is not JSON.
TEST_P(JsonTextOrdered, ReadsAsTheLibraryDoes) {
    const std::string& text = GetParam().text;
    auto expected = nlohmann::ordered_json::parse(text, nullptr, false);
    auto got = core::JsonText::ParseOrdered(text);
    ASSERT_EQ(got.is_discarded(), expected.is_discarded());
    if (!expected.is_discarded()) {
        EXPECT_EQ(got.dump(), expected.dump());
    }
}

INSTANTIATE_TEST_SUITE_P(
    JsonText, JsonTextOrdered,
    ::testing::Values(
        // name, text
        OrderedCase{"Scalar", "42"}, OrderedCase{"Empty", "{}"},
        OrderedCase{"Kinds", R"({"z":null,"a":true,"m":-3,"u":18446744073709551615,)"
                             R"("f":1.5e3,"s":"t\u00e9\n","arr":[1,[2,{}],{"x":[]}]})"},
        OrderedCase{"SmallRepeat", R"({"b":1,"a":2,"b":{"c":3},"a":[4]})"},
        // past the size where names are indexed, repeats before and after it
        OrderedCase{"LargeRepeat", Members(40, 20)},
        OrderedCase{"NestedLarge", "[" + Members(30, 3) + "," + Members(17, 17) + "]"},
        OrderedCase{"Broken", R"({"a":1,)"}, OrderedCase{"Trailing", R"({"a":1} x)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonTextOrderedDepth, DeepNestingIsNoJson) {
    EXPECT_TRUE(core::JsonText::ParseOrdered(Nested(core::JsonText::kMaxDepth + 1)).is_discarded());
    EXPECT_FALSE(core::JsonText::ParseOrdered(Nested(core::JsonText::kMaxDepth)).is_discarded());
}

}  // namespace
