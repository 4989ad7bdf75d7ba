#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/engine/Config.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Config;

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

// A small shipped file of every kind, and overrides written beside it.
class ConfigFiles : public testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(shipped) << "[a]\ns = \"text\"\ni = 7\nf = 1.5\nb = true\nlist = [\"x\"]\n"
                                  "[a.sub]\nk = \"v\"\n";
    }
    void TearDown() override { Config::Load(Config::ShippedPath()); }
    std::filesystem::path Write(const std::string& text) {
        auto p = dir.path() / "over.toml";
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    testsupport::TempDir dir;
    std::filesystem::path shipped = dir.path() / "shipped.toml";
};

struct UnusableFile {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
    const char* reason;
};

class UnusableOverride : public ConfigFiles, public testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableOverride, IsRefusedWithTheReasonAndTheShippedValuesStay) {
    const UnusableFile& c = GetParam();
    std::string error;
    EXPECT_FALSE(Config::Load(shipped, c.make(dir.path()), &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(Config::GetString("a.s"), "text");
}

// name, the file, a part of the reason
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableOverride,
    testing::Values(
        UnusableFile{"Missing", [](auto& d) { return d / "none.toml"; }, "not found"},
        UnusableFile{"Folder", [](auto& d) { return d; }, "is a folder"},
        // A device reads endlessly (/dev/zero) or as empty (/dev/null): neither is a file.
        UnusableFile{"Device", [](auto&) { return std::filesystem::path("/dev/zero"); },
                     "not a regular file"},
        UnusableFile{"EmptyDevice", [](auto&) { return std::filesystem::path("/dev/null"); },
                     "not a regular file"},
        UnusableFile{"NotToml",
                     [](auto& d) {
                         std::ofstream(d / "x.toml") << "[a]\ni = 7\nthis is not toml\n";
                         return d / "x.toml";
                     },
                     "not valid TOML (line 3"},
        UnusableFile{"TooLarge",
                     [](auto& d) {
                         std::ofstream(d / "big.toml")
                             << std::string(Config::kMaxFileBytes, '#') << "\n";
                         return d / "big.toml";
                     },
                     "larger than 1024 KiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFiles, MissingShippedFileIsRefused) {
    std::string error;
    EXPECT_FALSE(Config::Load(dir.path() / "gone.toml", {}, &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

struct MisfitCase {
    const char* name;
    const char* toml;
    const char* reason;  // empty: the override fits
};

class OverrideFit : public ConfigFiles, public testing::WithParamInterface<MisfitCase> {};

TEST_P(OverrideFit, OnlyKnownKeysOfTheShippedKind) {
    const MisfitCase& c = GetParam();
    // A fitting entry beside the misfit: a refused file changes nothing.
    std::string error;
    const bool ok =
        Config::Load(shipped, Write(std::string("[a]\ns = \"new\"\n") + c.toml), &error);
    if (*c.reason == 0) {
        EXPECT_TRUE(ok) << error;
        EXPECT_EQ(Config::GetString("a.s"), "new");
        return;
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(Config::GetString("a.s"), "text");
}

// name, what the override adds after [a] s = "new", a part of the reason
INSTANTIATE_TEST_SUITE_P(
    Entries, OverrideFit,
    testing::Values(
        MisfitCase{"SameKinds", "i = -3\nb = false\nlist = []\n[a.sub]\nk = \"w\"\n", ""},
        MisfitCase{"IntegerForFloat", "f = 2\n", ""},
        MisfitCase{"UnknownKey", "j = 1\n", "a.j is not a setting"},
        MisfitCase{"UnknownSection", "[z]\nk = 1\n", "z is not a setting"},
        MisfitCase{"NumberForString", "[a.sub]\nk = 5\n",
                   "a.sub.k is an integer; it must be a string"},
        MisfitCase{"TextForInteger", "i = \"7\"\n", "a.i is a string; it must be an integer"},
        MisfitCase{"FloatForInteger", "i = 7.5\n", "a.i is a number; it must be an integer"},
        MisfitCase{"IntegerForBool", "b = 1\n", "a.b is an integer; it must be true or false"},
        MisfitCase{"ValueForSection", "sub = \"v\"\n", "a.sub is a string; it must be a section"},
        MisfitCase{"SectionForValue", "[a.i]\nx = 1\n", "a.i is a section; it must be an integer"},
        MisfitCase{"ListOfOtherKind", "list = [1]\n", "a.list holds an integer"},
        // A quoted key reaches the terminal only escaped.
        MisfitCase{"KeyWithEscapes", "\"x\\u001b[2J\" = 1\n", "a.x\\x1b[2J is not a setting"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
    const char* name;
    Config::Limit limit;
    const char* problem;  // empty: holds
};

class Limits : public ConfigFiles, public testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, BrokenLimitsAreNamed) {
    const LimitCase& c = GetParam();
    std::ofstream(shipped) << "s = \"text\"\nempty = \"\"\ni = 3000000000\nneg = -1\nb = true\n";
    ASSERT_TRUE(Config::Load(shipped));
    const auto problems = Config::Check(std::span(&c.limit, 1));
    if (*c.problem == 0) {
        EXPECT_TRUE(problems.empty()) << problems.front();
        return;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], c.problem);
}

using K = Config::Kind;
// name, limit, the sentence (empty: holds)
INSTANTIATE_TEST_SUITE_P(
    Table, Limits,
    testing::Values(
        LimitCase{"SetString", {.key = "s", .nonEmpty = true}, ""},
        LimitCase{
            "EmptyString", {.key = "empty", .nonEmpty = true}, "empty is empty; it must be set"},
        LimitCase{"EmptyAllowed", {.key = "empty"}, ""},
        LimitCase{
            "Missing", {.key = "none", .nonEmpty = true}, "none is missing; it must be a string"},
        LimitCase{"WrongKind", {.key = "i"}, "i is an integer; it must be a string"},
        LimitCase{"IntegerInRange", {.key = "i", .kind = K::Integer, .max = 3000000000}, ""},
        LimitCase{"IntegerTooLarge",
                  {.key = "i", .kind = K::Integer, .min = 1, .max = 2147483647},
                  "i is 3000000000; it must be from 1 to 2147483647"},
        LimitCase{"IntegerTooSmall",
                  {.key = "neg", .kind = K::Integer, .min = 0, .max = 10},
                  "neg is -1; it must be from 0 to 10"},
        LimitCase{"IntegerAsFloat", {.key = "i", .kind = K::Float}, ""},
        LimitCase{"Bool", {.key = "b", .kind = K::Bool}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
