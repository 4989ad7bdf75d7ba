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

// A record reads every named member, leaves absent and null ones as they were, and
// refuses an answer that is no object, saying which record it was.
TEST(ResponseReaderRecord, TakesTheNamedMembersOfAnObjectOnly) {
    std::string name = "kept";
    int count = 7;
    bool flag = false;
    auto j = nlohmann::json::parse(R"({"count": 3, "flag": true, "name": null})");
    net::ResponseReader::TakeAll(j, "a test record", "name", name, "count", count, "flag", flag);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(flag);

    try {
        net::ResponseReader::TakeAll(nlohmann::json::array(), "a test record", "count", count);
        ADD_FAILURE() << "an array read as a record";
    } catch (const nlohmann::json::type_error& e) {
        EXPECT_NE(std::string(e.what()).find("a test record must be an object"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(net::ResponseReader::TakeAll(nlohmann::json::parse(R"({"count": "3"})"),
                                              "a test record", "count", count),
                 nlohmann::json::type_error);
}

}  // namespace
