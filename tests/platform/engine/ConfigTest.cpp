#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/Config.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Config, OverrideFileReplacesSingleEntries) {
    testsupport::TempDir dir;
    auto over = dir.path() / "over.toml";
    std::ofstream(over) << "[save]\nsalt = \"override-salt-16\"\n";
    ASSERT_TRUE(platform::Config::Load(platform::Config::ShippedPath(), over));
    EXPECT_EQ(platform::Config::GetString("save.salt"), "override-salt-16");
    EXPECT_EQ(platform::Config::GetString("save.profile_key").size(), 16u);
    platform::Config::Load(platform::Config::ShippedPath());
}

TEST(Config, BrokenOverrideIsReportedAndShippedValuesStay) {
    testsupport::TempDir dir;
    auto over = dir.path() / "bad.toml";
    std::ofstream(over) << "[save\nsalt = ";
    testsupport::LogCapture log;
    EXPECT_FALSE(platform::Config::Load(platform::Config::ShippedPath(), over));
    EXPECT_TRUE(log.ContainsError("not valid TOML"));
    EXPECT_EQ(platform::Config::GetString("save.profile_key").size(), 16u);
    platform::Config::Load(platform::Config::ShippedPath());
}

TEST(Config, MissingOrMistypedEntriesGiveTheDefault) {
    EXPECT_EQ(platform::Config::GetString("no.such.key", "x"), "x");
    EXPECT_EQ(platform::Config::GetInt("save.salt", 5), 5);
}

}  // namespace
