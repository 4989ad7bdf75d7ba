#include "net/ResponseReader.h"

#include <string>

#include <gtest/gtest.h>

#include "net/NetResponseData.h"
#include "net/PlainRequestClient.h"

namespace {

std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// An answer nested far deeper than any real one is no envelope, instead of
// overflowing the stack when its data member is copied.
TEST(ResponseReaderDepth, DeepAnswerIsNoEnvelope) {
    net::PlainRequestClientDef def;
    def.rules = net::NetRules::Pay;
    net::PlainRequestClient client(def);
    std::string deep = "{\"code\":200,\"data\":{\"x\":" + Nested(300000) + "}}";
    auto env = client.ByteToResponseData<net::NetResponseData<nlohmann::json>>(deep);
    EXPECT_EQ(env.code, -1);
    EXPECT_FALSE(env.dataObject.has_value());

    std::string shallow = "{\"code\":200,\"data\":{\"x\":" + Nested(100) + "}}";
    env = client.ByteToResponseData<net::NetResponseData<nlohmann::json>>(shallow);
    EXPECT_EQ(env.code, 200);
    EXPECT_TRUE(env.dataObject.has_value());
}

}  // namespace
