#pragma once
// Starting and stopping the game around the frame loop: scenes, rendering,
// the frame hooks of the services.

#include <string>

#include "core/SceneNames.h"

namespace app {

struct GameSetup {
    bool headless = false;  // false: a window, or nothing (never a silent headless run)
    std::string scene = core::kInitScene;
    int level = 0;  // battle scene level (0: keep the stored one)
    bool arena = false;
    bool tutorial = false;  // show the tutorials instead of counting them as seen
    int width = 1280;       // the headless frame, or the window's first size
    int height = 720;
    // Headless: false when no frame is read (no screenshot), so none is drawn.
    bool drawFrames = true;
};

// Opens the picture and the sound and registers the scenes; touches nothing
// stored, so a refused start writes nothing. false, with the reason in `error`,
// when no renderer can be made, a window was asked for and none can be opened
// (no display), or the scene is unknown.
bool OpenGame(const GameSetup& setup, std::string& error);
// Loads the first scene, once the stored settings are open.
void StartGame(const GameSetup& setup);
void StopGame();
bool IsHeadless();
bool SaveScreenshot(const std::string& path);

}  // namespace app
