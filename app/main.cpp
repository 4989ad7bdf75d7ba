#include <chrono>
#include <climits>
#include <iostream>
#include <thread>

#include "app/BuildInfo.h"
#include "app/Commands.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/engine/Paths.h"
#include "sdk/MainThreadQueue.h"

namespace app {
namespace {

using Limit = platform::Config::Limit;
using Kind = platform::Config::Kind;

// What the settings must hold before anything is read or written. Kinds of the
// other keys follow the shipped file; these are the ones where a wrong value
// does harm: the save keys (an empty key re-encrypts the profile with it and
// moves the real one aside), the integers the game keeps as 32-bit numbers, and
// the cap on answers.
constexpr Limit kSettingsLimits[] = {
    {.key = "save.profile_key", .kind = Kind::String, .nonEmpty = true},
    {.key = "save.salt", .kind = Kind::String, .nonEmpty = true},
    {.key = "save.iv", .kind = Kind::String, .nonEmpty = true},
    {.key = "game.product_id", .kind = Kind::Integer, .min = 1, .max = INT_MAX},
    {.key = "game.test_product_id", .kind = Kind::Integer, .min = 1, .max = INT_MAX},
    {.key = "game.bundle_version_code", .kind = Kind::Integer, .min = 1, .max = INT_MAX},
    // A cap on what a server may send: beyond a gigabyte it caps nothing.
    {.key = "net.max_answer_bytes", .kind = Kind::Integer, .min = 1, .max = int64_t{1} << 30},
    // Insets beyond a phone's notch would hide the controls.
    {.key = "render.safe_inset_left", .kind = Kind::Integer, .min = 0, .max = 1000},
    {.key = "render.safe_inset_top", .kind = Kind::Integer, .min = 0, .max = 1000},
    {.key = "render.safe_inset_right", .kind = Kind::Integer, .min = 0, .max = 1000},
    {.key = "render.safe_inset_bottom", .kind = Kind::Integer, .min = 0, .max = 1000},
};

[[noreturn]] void Refuse(const std::string& reason) {
    std::cerr << "corvath: " << reason << "\n";
    throw CommandExit{1};
}

// The log's lowest level from the settings; "default" follows the build.
void ApplyLogLevel() {
#ifdef NDEBUG
    constexpr auto kBuildLevel = platform::log::Level::Info;
#else
    constexpr auto kBuildLevel = platform::log::Level::Debug;
#endif
    const std::string word = platform::Config::GetString("log.level", "default");
    platform::log::Level level = kBuildLevel;
    if (word != "default" && !platform::log::ParseLevel(word, level))
        Refuse("the settings cannot be used:\n  log.level is \"" +
               platform::log::Escaped(word, 64) +
               "\"; it must be \"debug\", \"info\", \"warning\", \"error\" or \"default\"");
    platform::log::SetLevel(level);
}

}  // namespace

CliOption AddSeedOption(CliCommand& cmd, uint64_t& seed) {
    return cmd.Option("--seed", seed, "Seed of the random generator; the same seed replays the run")
        .Seed();
}

bool RunFramesUntil(const std::function<bool()>& done, double limitSeconds, FrameQueue queue) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<int64_t>(limitSeconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::Engine::Step(1.0f / 60.0f);
        if (queue == FrameQueue::WithSdk) sdk::MainThreadQueue::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void AddCommonOptions(CliCommand& cmd, CommonOptions& opts) {
    cmd.Option("--data-dir", opts.dataDir, "Folder of the stored settings (settings.db)");
    cmd.Option("--config", opts.configFile,
               "TOML file whose entries override the shipped settings");
}

void ApplyCommonOptions(const CommonOptions& opts) {
    std::string error;
    if (!platform::Config::Load(platform::Config::ShippedPath(), opts.configFile, &error))
        Refuse(error);
    const auto problems = platform::Config::Check(kSettingsLimits);
    if (!problems.empty()) {
        std::string text = "the settings cannot be used:";
        for (const auto& p : problems) text += "\n  " + p;
        Refuse(text);
    }
    if (!opts.dataDir.empty()) platform::Paths::SetDataDir(opts.dataDir);
    ApplyLogLevel();
}

}  // namespace app

int main(int argc, char** argv) {
    return app::RunCommandLine(
        argc, argv, "Corvath: a 2D action dungeon crawler",
        std::string("corvath ") + app::kVersion + " (commit " + app::kCommit + ")",
        [](app::CliCommand& cli) {
            app::AddPlayCommand(cli);
            app::AddSaveCommands(cli);
            app::AddDungeonCommand(cli);
            app::AddCallCommand(cli);
            app::AddPayCommand(cli);
            app::AddAccountCommand(cli);
        });
}
