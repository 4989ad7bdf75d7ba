#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/Commands.h"
#include "app/DevPanels.h"
#include "app/GameSetup.h"
#include "core/SceneNames.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"

namespace app {
namespace {

struct PlayOptions {
    CommonOptions common;
    bool headless = false;
    int frames = 0;  // 0: until quit
    int64_t seed = -1;
    std::string screenshot;
    std::string scene = core::kInitScene;
    int level = 0;
    bool arena = false;
    std::string panel;
    std::string kit;
} g_play;

// Ctrl-C or a stop request ends the loop like the window's close button, so the
// stored settings are still saved.
std::atomic<bool> g_stopSignal{false};
extern "C" void OnStopSignal(int) {
    g_stopSignal = true;
}

int Play() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    ApplyCommonOptions(g_play.common);
    platform::Random::Seed(g_play.seed >= 0
                               ? static_cast<uint64_t>(g_play.seed)
                               : static_cast<uint64_t>(platform::Application::UnixMillis()));
    // One game per data dir, or the two would overwrite each other's progress.
    if (std::string busy; !platform::Paths::LockDataDir(platform::DataDirUse::Game, busy)) {
        std::cerr << busy << "\n";
        return 1;
    }
    platform::PlayerPrefs::Open(platform::Paths::DataDir() / "settings.db");

    GameSetup setup;
    setup.headless = g_play.headless;
    setup.scene = g_play.scene;
    setup.level = g_play.level;
    setup.arena = g_play.arena;
    if (!g_play.panel.empty() && !ValidPanel(g_play.panel)) {
        std::cerr << "Unknown panel \"" << g_play.panel << "\" (bag, card, stats)\n";
        return 2;
    }
    if (!g_play.kit.empty() && !ValidKit(g_play.kit)) {
        std::cerr << "Unknown kit \"" << g_play.kit << "\" (bag, helmets, legendary, run)\n";
        return 2;
    }
    if (!StartGame(setup)) return 1;
    ArmDevPanels(g_play.panel, g_play.kit);

    const float dt = 1.0f / 60.0f;
    bool realtime = !IsHeadless();
    platform::Engine::UseRealtimeClock(realtime);
    // A window, or a run without a frame limit, keeps 60 frames a second; a
    // headless run of N frames goes as fast as it can (tests, screenshots).
    bool pace = realtime || g_play.frames <= 0;
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; g_play.frames <= 0 || frame < g_play.frames; ++frame) {
        platform::Engine::Step(dt);
        if (g_stopSignal) platform::Application::Quit();
        if (platform::Application::QuitRequested()) break;
        if (pace) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    int rc = 0;
    if (!g_play.screenshot.empty() && !SaveScreenshot(g_play.screenshot)) {
        std::cerr << "Could not write the screenshot " << g_play.screenshot << "\n";
        rc = 1;
    }
    StopGame();
    // Quitting saves the stored settings.
    platform::PlayerPrefs::Close();
    return rc;
}

}  // namespace

void AddPlayCommand(CLI::App& cli) {
    auto* cmd = cli.add_subcommand("play", "Run the game");
    AddCommonOptions(*cmd, g_play.common);
    cmd->add_flag("--headless", g_play.headless, "No window; draw frames off screen");
    cmd->add_option("--frames", g_play.frames, "Stop after N frames (exit 0)");
    cmd->add_option("--seed", g_play.seed, "Seed of the random generator (a seeded run replays)");
    cmd->add_option("--screenshot", g_play.screenshot, "Write the last frame to this PNG file");
    cmd->add_option("--scene", g_play.scene, "Start in this scene instead of Init");
    cmd->add_option("--level", g_play.level, "Dungeon level for the battle scene");
    cmd->add_flag("--arena", g_play.arena, "Open the battle scene as an arena stage");
    cmd->add_option("--panel", g_play.panel,
                    "Development: open a panel once the scene runs (bag, card, stats)");
    cmd->add_option("--kit", g_play.kit,
                    "Development: grant a set of gear through the game's own operations "
                    "(bag, helmets, legendary, run)");
    cmd->callback([] { throw CLI::RuntimeError(Play()); });
}

}  // namespace app
