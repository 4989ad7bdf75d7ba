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
