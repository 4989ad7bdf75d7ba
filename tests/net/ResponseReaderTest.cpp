#include "net/ResponseReader.h"

#include <string>

#include <gtest/gtest.h>

#include "net/NetResponseData.h"
#include "net/PlainRequestClient.h"

namespace {

std::string Nested(size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

struct DepthCase {
    const char* name;
    std::string text;
    bool readable;
};

class ResponseReaderDepth : public ::testing::TestWithParam<DepthCase> {};

// Copying or writing out a document recurses once per level, so an answer nested
// deeper than any real one must read as no JSON rather than exhaust the stack.
TEST_P(ResponseReaderDepth, DeepNestingIsNoJson) {
    const DepthCase& c = GetParam();
    nlohmann::json j = net::ResponseReader::Parse(c.text);
    EXPECT_EQ(!j.is_discarded(), c.readable);
    if (c.readable) {
        nlohmann::json copy = j;  // what the envelope reader does with data
        EXPECT_EQ(copy, j);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseReaderDepth,
    ::testing::Values(
        //        name               text                                              readable
        DepthCase{"arrays_at_limit", Nested(net::ResponseReader::kMaxDepth, '[', ']'), true},
        DepthCase{"arrays_over", Nested(net::ResponseReader::kMaxDepth + 1, '[', ']'), false},
        DepthCase{"arrays_huge", Nested(300000, '[', ']'), false},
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
                  "{\"m\":\"\\\"" + std::string(300000, '{') + "\",\"n\":[1]}", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResponseReaderDepth, DeepAnswerIsNoEnvelope) {
    net::PlainRequestClientDef def;
    def.rules = net::NetRules::Pay;
    net::PlainRequestClient client(def);
    std::string body = "{\"code\":200,\"data\":{\"x\":" + Nested(300000, '[', ']') + "}}";
    auto env = client.ByteToResponseData<net::NetResponseData<nlohmann::json>>(body);
    EXPECT_EQ(env.code, -1);
    EXPECT_FALSE(env.dataObject.has_value());
}

}  // namespace
