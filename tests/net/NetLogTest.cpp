#include <string>

#include <gtest/gtest.h>

#include "net/NetLog.h"

namespace {

TEST(NetLog, PasswordsAreHiddenAndDeepAnswersAreNotWalked) {
    std::string body =
        net::NetLog::Body(R"({"user":"a","Password":"hunter2","inner":{"pwd":"x"}})");
    EXPECT_EQ(body.find("hunter2"), std::string::npos);
    EXPECT_EQ(body.find("\"x\""), std::string::npos);
    EXPECT_NE(body.find("\"user\":\"a\""), std::string::npos);

    // Far deeper than any real answer: must not recurse through it.
    std::string deep(200000, '[');
    deep += std::string(200000, ']');
    std::string logged = net::NetLog::Body(deep);
    EXPECT_NE(logged.find("not logged"), std::string::npos);
}

}  // namespace
