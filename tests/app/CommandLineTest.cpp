// The corvath program as a new user meets it: wrong flags and unusable settings
// are refused with the reason before anything is written, a run without a window
// says how it ends, and a refused settings file never touches a stored profile.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/app/CorvathProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using apptest::CorvathProcess;
using apptest::RunCorvath;
using apptest::RunResult;

// "{tmp}" in an argument is a fresh folder, "{data}" a data dir inside it that
// does not exist yet, "{config}" a settings file written from the case's text.
std::vector<std::string> Expand(std::vector<std::string> args, const fs::path& tmp) {
    // The arguments come in by value, so the shared case data keeps its placeholders for other
    // runs.
    for (auto& a : args) {
        // The first pair names its type in full so that the other two can be written as plain
        // braces.
        for (auto [key, value] : {std::pair<std::string, fs::path>{"{tmp}", tmp},
                                  {"{data}", tmp / "data"},
                                  {"{config}", tmp / "settings.toml"}}) {
            // Each placeholder is replaced once per argument, at its first occurrence: with /tmp/x
            // as the folder, "{tmp}/shot.jpg" becomes "/tmp/x/shot.jpg". An argument without one
            // stays as it is.
            if (auto at = a.find(key); at != std::string::npos) a.replace(at, key.size(), value);
        }
    }
    return args;
}

// Turns a run into text for failure messages. Error output is kept whole because the reason is
// there; standard output is cut at 2000 characters, since a dump can be long.
std::string Describe(const RunResult& r) {
    std::ostringstream s;
    s << "exit " << r.exitCode << " signal " << r.signal << (r.timedOut ? " timed out" : "")
      << "\nstderr: " << r.err << "\nstdout: " << r.out.substr(0, 2000);
    return s.str();
}

struct Refused {
    // Becomes the last part of the test's name, so it must be unique within its group and hold
    // only characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    std::vector<std::string> args;
    const char* config;  // text of {config}, or nullptr
    const char* reason;  // a part of what stderr says
};

class RefusedCommandLine : public testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLine, EndsNonZeroWithTheReasonAndWritesNothing) {
    const Refused& c = GetParam();
    testsupport::TempDir tmp;
    // The settings file lies beside the data dir, not in it, so writing it does not create the
    // folder whose absence is checked below. The temporary stream closes at the end of the
    // statement, so the text is on disk before the program starts.
    if (c.config) std::ofstream(tmp.path() / "settings.toml") << c.config;
    auto args = Expand(c.args, tmp.path());
    // Every case gets a data dir of its own that does not exist yet, including commands that may
    // have no use for one.
    args.insert(args.end(), {"--data-dir", (tmp.path() / "data").string()});

    const RunResult r = RunCorvath(args);
    EXPECT_NE(r.exitCode, 0) << Describe(r);
    // A crash would also count as not succeeding; signal 0 shows that the program ended by itself.
    EXPECT_EQ(r.signal, 0) << Describe(r);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << Describe(r);
    EXPECT_FALSE(fs::exists(tmp.path() / "data")) << "a refused start wrote the data dir";
}

// One frame bounds the run: if a bad option were accepted by mistake, the program would still end
// and the test would fail on the exit code instead of hanging.
const std::vector<std::string> kHeadlessFrame = {"play", "--headless", "--frames", "1"};
std::vector<std::string> HeadlessFrameAnd(std::vector<std::string> more) {
    // Works on a copy, so the shared prefix stays the same for the next case.
    auto args = kHeadlessFrame;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// name, arguments, settings file text, part of the reason
INSTANTIATE_TEST_SUITE_P(
    Flags, RefusedCommandLine,
    testing::Values(
        Refused{"FramesZero",
                {"play", "--headless", "--frames", "0"},
                nullptr,
                "--frames: must be 1 or more"},
        Refused{"FramesNegative",
                {"play", "--headless", "--frames", "-3"},
                nullptr,
                "--frames: must be 1 or more"},
        Refused{"PlayLevelZero", HeadlessFrameAnd({"--level", "0"}), nullptr,
                "--level: must be 1 or more"},
        Refused{
            "DungeonLevelZero", {"dungeon", "--level", "0"}, nullptr, "--level: must be 1 or more"},
        Refused{"DungeonLevelNegative",
                {"dungeon", "--level", "-2"},
                nullptr,
                "--level: must be 1 or more"},
        // A negative seed is no seed in either command (it would not replay).
        Refused{"PlayNegativeSeed", HeadlessFrameAnd({"--seed", "-1"}), nullptr,
                "--seed: a seed is a whole number from 0"},
        Refused{"DungeonNegativeSeed",
                {"dungeon", "--level", "1", "--seed", "-1"},
                nullptr,
                "--seed: a seed is a whole number from 0"},
        Refused{"ScreenshotNotPng", HeadlessFrameAnd({"--screenshot", "{tmp}/shot.jpg"}), nullptr,
                "ending in .png"},
        Refused{"ScreenshotWithoutExtension", HeadlessFrameAnd({"--screenshot", "{tmp}/shot"}),
                nullptr, "ending in .png"},
        // No display in the test's environment: a window cannot open.
        Refused{"NoDisplayWithoutHeadless",
                {"play", "--frames", "1"},
                nullptr,
                "no window can be opened here (no display). Add --headless"}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the settings file is at fault: first a path that cannot serve as one, then text that is not
// TOML, then single values or names. 3000000000 is above the largest 32-bit signed integer,
// 2147483647, so it is refused and not wrapped. The misspelt prodct_id is intended, as that case
// needs a key the program does not know. Cases using {config} supply its text; the others name a
// path and pass nullptr.
INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedCommandLine,
    testing::Values(
        Refused{"Missing", HeadlessFrameAnd({"--config", "{tmp}/none.toml"}), nullptr,
                "settings file not found"},
        Refused{"MissingForDungeon",
                {"dungeon", "--level", "1", "--config", "{tmp}/none.toml"},
                nullptr,
                "settings file not found"},
        Refused{"Folder", HeadlessFrameAnd({"--config", "{tmp}"}), nullptr, "is a folder"},
        Refused{"Device", HeadlessFrameAnd({"--config", "/dev/zero"}), nullptr,
                "not a regular file"},
        Refused{"NotToml", HeadlessFrameAnd({"--config", "{config}"}), "[game\nproduct_id = 1\n",
                "is not valid TOML (line 1"},
        Refused{"WrongType", HeadlessFrameAnd({"--config", "{config}"}),
                "[game]\nproduct_id = \"21025\"\n",
                "game.product_id is a string; it must be an integer"},
        Refused{"OutOfRange", HeadlessFrameAnd({"--config", "{config}"}),
                "[game]\nproduct_id = 3000000000\n",
                "game.product_id is 3000000000; it must be from 1 to 2147483647"},
        Refused{"NoAnswerCap",
                {"call", "--config", "{config}", "sealed", "https://127.0.0.1:9/x", "{}"},
                "[net]\nmax_answer_bytes = 0\n",
                "net.max_answer_bytes is 0; it must be from 1 to 1073741824"},
        Refused{"UnknownKey", HeadlessFrameAnd({"--config", "{config}"}),
                "[game]\nprodct_id = 21025\n", "game.prodct_id is not a setting"},
        Refused{"EmptyProfileKey", HeadlessFrameAnd({"--config", "{config}"}),
                "[save]\nprofile_key = \"\"\n", "save.profile_key is empty"},
        Refused{"NumberProfileKey", HeadlessFrameAnd({"--config", "{config}"}),
                "[save]\nprofile_key = 5\n", "save.profile_key is an integer"},
        Refused{"UnknownLogLevel", HeadlessFrameAnd({"--config", "{config}"}),
                "[log]\nlevel = \"verbose\"\n",
                "log.level is \"verbose\"; it must be \"debug\", \"info\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes a snapshot of a folder as file name to bytes, so that comparing two maps shows a changed,
// added or removed file. It reads the top level and does not descend into subfolders.
std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        // The stream is new for each file. Copying an empty file sets its fail bit, which would
        // otherwise block the files after it; here such a file simply gives "".
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[e.path().filename().string()] = bytes.str();
    }
    return files;
}

TEST(ProfileKey, AWrongKeyIsRefusedAndTheStoredProfileStaysAsItWas) {
    testsupport::TempDir tmp;
    const std::string data = (tmp.path() / "data").string();
    // Stores a profile without a settings file, under the default key. The refused runs below must
    // leave it alone.
    RunResult r = RunCorvath({"save", "set", "lvlGeneral", "4", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const auto before = Files(data);

    // One key is empty and the other has the wrong type; both must be refused by name before the
    // profile is opened.
    for (const char* key : {"profile_key = \"\"", "profile_key = 5"}) {
        // Opening the file again truncates it, so the second round holds just its own key.
        std::ofstream(tmp.path() / "key.toml") << "[save]\n" << key << "\n";
        const std::string config = (tmp.path() / "key.toml").string();
        // One command starts the game, one writes and one reads. The write uses 9 where 4 is
        // stored, so a change that slipped through would show in the comparison.
        for (const auto& args : {std::vector<std::string>{"play", "--headless", "--frames", "1"},
                                 std::vector<std::string>{"save", "set", "lvlGeneral", "9"},
                                 std::vector<std::string>{"save", "dump"}}) {
            auto full = args;
            full.insert(full.end(), {"--config", config, "--data-dir", data});
            r = RunCorvath(full);
            EXPECT_NE(r.exitCode, 0) << key << " " << args[0] << " " << Describe(r);
            EXPECT_NE(r.err.find("save.profile_key"), std::string::npos) << Describe(r);
        }
    }
    EXPECT_EQ(Files(data), before) << "a refused start changed the data dir";
    // With the default key again, the profile must still open and hold the 4 from the first step.
    r = RunCorvath({"save", "dump", "--data-dir", data});
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    // Matches the dump as raw text, line break and indentation included, so a change to its layout
    // fails here too.
    EXPECT_NE(r.out.find("\"Key\": \"lvlGeneral\",\n      \"Value\": \"4\""), std::string::npos)
        << r.out;
}

// Seeds run from 0 to 2^64 - 1 in both commands; .png is matched without case.
TEST(CommandLine, TheLargestSeedAndAnUpperCaseExtensionAreAccepted) {
    testsupport::TempDir tmp;
    const std::string data = (tmp.path() / "data").string();
    const std::string shot = (tmp.path() / "shot.PNG").string();
    // 18446744073709551615 is 2^64 - 1, the last value that fits in 64 unsigned bits.
    RunResult r =
        RunCorvath({"dungeon", "--level", "1", "--seed", "18446744073709551615", "--json"});
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    r = RunCorvath({"play", "--headless", "--frames", "2", "--scene", "SampleScene", "--level", "2",
                    "--seed", "18446744073709551615", "--screenshot", shot, "--data-dir", data});
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    // file_size throws when the file is missing; using 0 in that case makes a missing screenshot
    // an ordinary failed check.
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 0u);
    EXPECT_EQ(r.err.find("Ctrl-C"), std::string::npos) << "a run of N frames ends by itself";
}

class HeadlessUntilStopped : public testing::TestWithParam<int> {};

TEST_P(HeadlessUntilStopped, SaysHowToStopAndEndsCleanlyOnTheSignal) {
    testsupport::TempDir tmp;
    // Without --frames the game has no end of its own and runs until it is signalled.
    CorvathProcess game({"play", "--headless", "--data-dir", (tmp.path() / "data").string()});
    ASSERT_TRUE(game.WaitForError("press Ctrl-C", std::chrono::seconds(60)));
    // Stopped while it runs frames, past the loading screen.
    ASSERT_TRUE(game.WaitForError("Scene Hub is active", std::chrono::seconds(60)));
    // Sent only after both waits succeeded, so the signal reaches a program that is in its frame
    // loop and not still starting up.
    game.Signal(GetParam());
    const RunResult r = game.Wait(std::chrono::seconds(60));
    // Exit code 0 together with signal 0 means the program caught the signal and left normally.
    // Left to the default action, SIGINT or SIGTERM would have ended it and shown up as the
    // signal.
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(r.signal, 0) << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(Signals, HeadlessUntilStopped, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                             // Names every value other than SIGINT "SIGTERM", so a third signal in
                             // the list would need a name of its own here; test names must not
                             // repeat.
                             return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

}  // namespace

namespace {

struct LogLevelCase {
    const char* level;
    // That line serves as the probe because a one-frame run already writes it at level info.
    bool infoShown;  // the scene's "is active" line (info) on stderr
};
class LogLevel : public testing::TestWithParam<LogLevelCase> {};

// The settings' log level decides which lines are written at all.
TEST_P(LogLevel, HidesTheLinesBelowIt) {
    testsupport::TempDir tmp;
    // The level is pasted between quotes to form a TOML string, so it must not contain a quote
    // itself.
    std::ofstream(tmp.path() / "settings.toml")
        << "[log]\nlevel = \"" << GetParam().level << "\"\n";
    const RunResult r = RunCorvath({"play", "--headless", "--frames", "1", "--config",
                                    (tmp.path() / "settings.toml").string(), "--data-dir",
                                    (tmp.path() / "data").string()});
    // Stops here on a failed start. Such a run might lack the line as well, and the "warning" case
    // would then pass for the wrong reason.
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(r.err.find("is active") != std::string::npos, GetParam().infoShown) << r.err;
}

// Two neighbouring levels are enough to show the threshold: info lets the line through and warning
// drops it. The level doubles as the test name.
INSTANTIATE_TEST_SUITE_P(Settings, LogLevel,
                         testing::Values(
                             // level, info lines written
                             LogLevelCase{"info", true}, LogLevelCase{"warning", false}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
