#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include <unistd.h>

#include "app/Autoplay.h"
#include "app/Commands.h"
#include "app/DevDialogs.h"
#include "app/DevPanels.h"
#include "app/EmbeddedBackend.h"
#include "app/GameSetup.h"
#include "core/RunReport.h"
#include "core/SceneNames.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"

namespace app {
namespace {

// The smallest window the layout is made for, and the largest frame.
constexpr int kMinWidth = 320, kMinHeight = 180, kMaxSide = 8192;

struct PlayOptions {
    CommonOptions common;
    bool headless = false;
    int frames = 0;  // 0: until quit
    uint64_t seed = 0;
    std::string screenshot;
    std::string scene = core::kInitScene;
    int level = 0;  // 0: the stored one
    bool arena = false;
    bool tutorial = false;
    std::string panel;
    std::string kit;
    std::string dialog;
    bool autoplay = false;
    std::string report;
    int runs = 0;  // 0: no limit
    int arenaEvery = 5;
    bool reportMemory = false;
    std::string size;  // "WxH"; empty: 1280x720
} g_play;
CliOption g_seedOpt;

// "2340x1080" → width and height; false unless both are whole numbers in range.
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size() || text.size() > 11) return false;
    auto number = [](const std::string& digits, int& out) {
        if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(digits);
        return true;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height) &&
           width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide;
}

// Ctrl-C or a stop request ends the loop like the window's close button, so the
// stored settings are still saved.
std::atomic<bool> g_stopSignal{false};
extern "C" void OnStopSignal(int) {
    g_stopSignal = true;
}

// The report's line for every scene shown: its name and what the engine holds
// once the scene before it is gone (a soak run compares these).
void ReportScenes() {
    static std::string shown;
    static bool hooked = false;
    shown.clear();
    if (hooked) return;
    hooked = true;
    platform::Engine::AddFrameHook(platform::FramePhase::Input, [] {
        if (!core::RunReport::enabled()) return;
        const std::string name = platform::SceneManager::GetActiveSceneName();
        // Before the first scene the engine's own empty one is active.
        if (name == shown || !platform::SceneManager::HasScene(name)) return;
        shown = name;
        core::RunReport::Emit("scene_loaded",
                              {{"scene", name},
                               {"liveObjects", platform::Engine::LiveObjectCount()},
                               {"liveComponents", platform::Engine::LiveComponentCount()}});
    });
}

int Play() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    ApplyCommonOptions(g_play.common);
    const uint64_t seed = g_seedOpt.Given()
                              ? g_play.seed
                              : static_cast<uint64_t>(platform::Application::UnixMillis());
    platform::Random::Seed(seed);
    platform::log::Info("Game files: " + platform::Paths::ShareDir().string());
    if (!g_seedOpt.Given())
        platform::log::Info("Random seed " + std::to_string(seed) +
                            " (--seed gives the same levels again)");

    GameSetup setup;
    setup.headless = g_play.headless;
    setup.scene = g_play.scene;
    setup.level = g_play.level;
    setup.arena = g_play.arena;
    setup.tutorial = g_play.tutorial;
    // A headless run draws only when its last frame is written out; played for its
    // report or its save it skips the picture altogether.
    setup.drawFrames = !g_play.screenshot.empty();
    if (!g_play.size.empty() && !ParseSize(g_play.size, setup.width, setup.height)) {
        std::cerr << "Bad --size \"" << platform::log::Escaped(g_play.size, 64)
                  << "\": give WIDTHxHEIGHT in pixels, from " << kMinWidth << "x" << kMinHeight
                  << " to " << kMaxSide << "x" << kMaxSide << " (e.g. 2340x1080)\n";
        return 2;
    }
    if (!g_play.panel.empty() && !ValidPanel(g_play.panel)) {
        std::cerr << "Unknown panel \"" << g_play.panel << "\" (" << PanelNames() << ")\n";
        return 2;
    }
    if (!g_play.kit.empty() && !ValidKit(g_play.kit)) {
        std::cerr << "Unknown kit \"" << g_play.kit << "\" (" << KitNames() << ")\n";
        return 2;
    }
    if (!g_play.dialog.empty() && !ValidDialog(g_play.dialog)) {
        std::cerr << "Unknown dialog \"" << g_play.dialog << "\" (";
        for (size_t i = 0; i < DevDialogNames().size(); ++i)
            std::cerr << (i ? ", " : "") << DevDialogNames()[i];
        std::cerr << ")\n";
        return 2;
    }
    std::string error;
    if (g_play.runs > 0 && !g_play.autoplay) {
        std::cerr << "--runs counts autoplay runs: add --autoplay\n";
        return 2;
    }
    // A battle opened directly is played once: its level, the portal and the hub.
    const int runs =
        g_play.autoplay && g_play.runs == 0 && g_play.scene == core::kBattleScene ? 1 : g_play.runs;
    if (!g_play.report.empty()) {
        if (!core::RunReport::Open(g_play.report, error)) {
            std::cerr << "corvath: " << error << "\n";
            return 1;
        }
        ReportScenes();
    }
    if (!OpenGame(setup, error)) {
        std::cerr << "corvath: " << error << "\n";
        return 1;
    }
    // One game per data dir, or the two would overwrite each other's progress.
    if (std::string busy; !platform::Paths::LockDataDir(platform::DataDirUse::Game, busy)) {
        std::cerr << busy << "\n";
        StopGame();
        return 1;
    }
    platform::PlayerPrefs::Open(platform::Paths::DataDir() / "settings.db");
    // The local backend, unless the settings name a remote one; it ends with the game.
    EmbeddedBackend backend;
    if (std::string bad; !backend.Start(bad)) {
        std::cerr << "corvath: " << bad << "\n";
        StopGame();
        platform::PlayerPrefs::Close();
        return 2;
    }
    StartGame(setup);
    ArmDevPanels(g_play.panel, g_play.kit);
    ArmDevDialog(g_play.dialog);
    if (g_play.autoplay)
        Autoplay::Start({.runs = runs,
                         .arenaEvery = g_play.arenaEvery,
                         .seed = static_cast<unsigned>(seed),
                         .measureMemory = g_play.reportMemory});
    // Autoplay's runs end by themselves.
    const bool endless = g_play.frames <= 0 && !(g_play.autoplay && runs > 0);
    if (IsHeadless() && endless)
        std::cerr << "Running headless without a frame limit: press Ctrl-C (or send SIGTERM to "
                     "process "
                  << getpid() << ") to stop; the game saves as it quits.\n";

    const float dt = 1.0f / 60.0f;
    bool realtime = !IsHeadless();
    platform::Engine::UseRealtimeClock(realtime);
    // A window, or a run without an end, keeps 60 frames a second; a headless
    // run of N frames or autoplay runs goes as fast as it can (tests, screenshots,
    // soak runs).
    bool pace = realtime || endless;
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; g_play.frames <= 0 || frame < g_play.frames; ++frame) {
        platform::Engine::Step(dt);
        if (g_stopSignal) platform::Application::Quit();
        if (platform::Application::QuitRequested()) break;
        if (Autoplay::Finished()) break;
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
    core::RunReport::Close();
    StopGame();
    // Quitting saves the stored settings.
    platform::PlayerPrefs::Close();
    return rc;
}

}  // namespace

void AddPlayCommand(CliCommand& cli) {
    CliCommand cmd = cli.Subcommand("play", "Run the game");
    AddCommonOptions(cmd, g_play.common);
    cmd.Flag("--headless", g_play.headless,
             "No window (needed where there is no display); draw frames off screen");
    cmd.Option("--frames", g_play.frames,
               "Stop after N frames, N >= 1 (exit 0); without it, run until quit")
        .AtLeast(1);
    g_seedOpt = AddSeedOption(cmd, g_play.seed);
    cmd.Option("--screenshot", g_play.screenshot, "Write the last frame to this PNG file")
        .PngFileName();
    cmd.Option("--size", g_play.size,
               "Frame size WIDTHxHEIGHT in pixels: the headless frame, or the window's first "
               "size (default 1280x720)");
    cmd.Option("--scene", g_play.scene, "Start in this scene instead of Init");
    cmd.Option("--level", g_play.level, "Dungeon level for the battle scene, 1 or more").AtLeast(1);
    cmd.Flag("--arena", g_play.arena, "Open the battle scene as an arena stage");
    cmd.Flag("--tutorial", g_play.tutorial,
             "Show the hub and battle tutorials (as shipped they count as seen)");
    cmd.Option("--panel", g_play.panel,
               "Development: open a panel once the scene runs (" + PanelNames() + ")");
    cmd.Option(
        "--kit", g_play.kit,
        "Development: grant a set of gear through the game's own operations (" + KitNames() + ")");
    cmd.Option("--dialog", g_play.dialog,
               "Development: open an account dialog with an error mark and a toast "
               "(login, login-phone, dial-codes, register, confirm, signup, forgot, reset, "
               "nonet, account, account-signed-in, delete)");
    cmd.Flag("--autoplay", g_play.autoplay,
             "Play through the inputs a player has: the hub's level start, fights, the "
             "final chest, the portal (tests, balancing, soak runs)");
    cmd.Option("--report", g_play.report,
               "Write what happens as JSON lines to FILE (one per event, a summary last)");
    cmd.Option("--runs", g_play.runs,
               "With --autoplay: stop after N runs (hub to battle and back), N >= 1; a battle "
               "opened with --scene SampleScene is one run unless this says more")
        .AtLeast(1);
    cmd.Option("--arena-every", g_play.arenaEvery,
               "With --autoplay: every N-th run in the arena once it is unlocked (0: never)")
        .NonNegative();
    cmd.Flag("--report-memory", g_play.reportMemory,
             "With --autoplay and --report: each run's peak memory in its run_end line "
             "(varies from run to run)");
    cmd.Runs(Play);
}

}  // namespace app
